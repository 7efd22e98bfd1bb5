#pragma once
#include "correspondence/WordProcessorLetter.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QTextEdit;

// ZQX_WP's window: the merged letter, ready to edit, print and save as
// OpenDocument or PDF, or to open in the desktop's office program.
namespace zqx::correspondence::ui {

class LetterWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit LetterWindow(QWidget *parent = nullptr);

    // Merges the hand-off into the editor; false after showing why not.
    bool openLetter(const WordProcessorLaunch &launch, const QDate &today = QDate::currentDate());

    QTextEdit *editor() const { return m_editor; }

    // False after showing the reason.
    bool saveOpenDocumentAs(const QString &path);
    bool savePdfAs(const QString &path);

    // Asks where to save (the file picker); empty when cancelled. Tests replace it.
    std::function<QString(const QString &caption, const QString &filter, const QString &suffix)> pickSaveFile;

private:
    void printLetter();
    void saveOpenDocument();
    void savePdf();
    void openInOffice();
    QString suggestedName(const QString &suffix) const;

    QTextEdit *m_editor = nullptr;
    QLabel *m_note = nullptr;
    WordProcessorLaunch m_launch;
};

} // namespace zqx::correspondence::ui
