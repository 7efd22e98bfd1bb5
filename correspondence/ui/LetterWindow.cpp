/*
 * A small word-processor window for one merged letter. openLetter stores the launch and has
 * composeLetter build the letter into the editor's document. The toolbar then prints that
 * document, saves it as OpenDocument or PDF to a path from pickSaveFile, or writes a fresh
 * OpenDocument copy and opens it with the desktop's office program. Only the OpenDocument saves
 * clear the document's modified flag.
 */
#include "correspondence/ui/LetterWindow.h"

#include "correspondence/LetterMerge.h"

#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "platform/DesktopLauncher.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QToolBar>

#include <cstring>

namespace zqx::correspondence::ui {

LetterWindow::LetterWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmLetter"));
    setWindowTitle(QStringLiteral("ZQX Word Processor"));
    m_editor = new QTextEdit(this);
    m_editor->setObjectName(QStringLiteral("edLetter"));
    m_editor->setAcceptRichText(true);
    setCentralWidget(m_editor);

    QToolBar *bar = addToolBar(QStringLiteral("Letter"));
    bar->setObjectName(QStringLiteral("tbLetter"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto add = [&](const char *name, const QString &caption, const QKeySequence &key, void (LetterWindow::*slot)()) {
        QAction *a = bar->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
    };
    add("actPrint", QStringLiteral("&Print..."), QKeySequence::Print, &LetterWindow::printLetter);
    add("actSaveOdt", QStringLiteral("Save as &OpenDocument..."), QKeySequence::Save, &LetterWindow::saveOpenDocument);
    add("actSavePdf", QStringLiteral("Save as P&DF..."), QKeySequence(), &LetterWindow::savePdf);
    add("actOpenInOffice", QStringLiteral("Open in &Office Program"), QKeySequence(), &LetterWindow::openInOffice);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblNote"));
    m_note->setWordWrap(true);
    statusBar()->addWidget(m_note, 1);
    resize(820, 900);

    // A replaceable member: by default a save dialog that starts at suggestedName. An empty return
    // is treated by the save actions as a cancel.
    pickSaveFile = [this](const QString &caption, const QString &filter, const QString &suffix) {
        return QFileDialog::getSaveFileName(this, caption, suggestedName(suffix), filter);
    };
}

bool LetterWindow::openLetter(const WordProcessorLaunch &launch, const QDate &today)
{
    m_launch = launch;
    QString error;
    // On failure the reason from composeLetter is added to the message. m_launch has already been
    // replaced by then.
    if (!composeLetter(*m_editor->document(), launch, today, &error)) {
        ZQXTaskDlg(QStringLiteral("The letter cannot be opened.\n") + error, mtError, tcbOk);
        return false;
    }
    // Cleared so that the freshly merged text counts as unsaved-free.
    m_editor->document()->setModified(false);
    QString note = launch.note;
    // Line breaks in the note become spaces, so a multi-line note reads as one line. An empty note
    // shows the kind word alone.
    note.replace(QLatin1String("\r\n"), QLatin1String(" "));
    m_note->setText(note.isEmpty() ? launch.kindWord : QStringLiteral("Activity-log note: ") + note);
    setWindowTitle(QStringLiteral("ZQX Word Processor - ") + launch.kindWord);
    return true;
}

// Uses the Documents folder under home if it exists, otherwise home itself. The name is "Letter-",
// today's date as year-month-day, and the suffix.
QString LetterWindow::suggestedName(const QString &suffix) const
{
    const QString docs = QDir::homePath() + QStringLiteral("/Documents");
    const QString dir = QDir(docs).exists() ? docs : QDir::homePath();
    return dir + QStringLiteral("/Letter-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + suffix;
}

bool LetterWindow::saveOpenDocumentAs(const QString &path)
{
    QString error;
    if (!correspondence::saveOpenDocument(*m_editor->document(), path, &error)) {
        ZQXTaskDlg(QStringLiteral("The letter could not be saved.\n") + error, mtError, tcbOk);
        return false;
    }
    m_editor->document()->setModified(false);
    return true;
}

bool LetterWindow::savePdfAs(const QString &path)
{
    QString error;
    // A PDF save leaves the modified flag as it was.
    if (!correspondence::savePdf(*m_editor->document(), path, &error)) {
        ZQXTaskDlg(QStringLiteral("The letter could not be saved.\n") + error, mtError, tcbOk);
        return false;
    }
    return true;
}

void LetterWindow::printLetter()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_editor->document()->print(&printer);
}

void LetterWindow::saveOpenDocument()
{
    const QString path =
        pickSaveFile(QStringLiteral("Save Letter"), QStringLiteral("OpenDocument Text (*.odt)"), QStringLiteral(".odt"));
    if (!path.isEmpty())
        saveOpenDocumentAs(path);
}

void LetterWindow::savePdf()
{
    const QString path = pickSaveFile(QStringLiteral("Save Letter as PDF"), QStringLiteral("PDF (*.pdf)"),
                                      QStringLiteral(".pdf"));
    if (!path.isEmpty())
        savePdfAs(path);
}

void LetterWindow::openInOffice()
{
    // A file of its own for each opening, so an office program that still
    // holds an earlier one never has it replaced underneath.
    const QString dir = paths::userDataDir() + QStringLiteral("Letters");
    QDir().mkpath(dir);
    // The Xs are replaced by a unique part. Auto-removal is off, so the file outlives this method
    // for the office program. The file is closed before saveOpenDocumentAs writes to its path.
    QTemporaryFile file(dir + QStringLiteral("/Letter-XXXXXX.odt"));
    file.setAutoRemove(false);
    if (!file.open()) {
        ZQXTaskDlg(QStringLiteral("The letter could not be saved in ") + dir, mtError, tcbOk);
        return;
    }
    const QString path = file.fileName();
    file.close();
    if (!saveOpenDocumentAs(path))
        return;
    // openFile's nonzero result is an error number, turned into text with strerror.
    const int error = platform::DesktopLauncher::openFile(path);
    if (error != 0)
        ZQXTaskDlg(QStringLiteral("No office program could open the letter.\n") + QString::fromLocal8Bit(std::strerror(error)),
                   mtError, tcbOk);
}

} // namespace zqx::correspondence::ui
