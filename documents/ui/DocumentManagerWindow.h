#pragma once
#include "documents/DocManSession.h"
#include "documents/DocumentAdding.h"
#include "documents/DocumentIndex.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QTimer;
class QToolButton;
class QTreeWidget;

namespace zqx::documents {
class Scanner;
}

namespace zqx::documents::ui {

class DocumentViewer;
class DropZone;

// The document manager's only window (frmDocManMain): the account's
// document list on the left, the current document in the middle, the drop
// zone, the document's fields and its properties on the right.
class DocumentManagerWindow : public QMainWindow
{
    Q_OBJECT
public:
    DocumentManagerWindow(const DocManSession &session, const QString &connectionName, QWidget *parent = nullptr);
    ~DocumentManagerWindow() override;

    // What the window asks a person for; tests answer instead.
    std::function<QString(const QString &startFolder)> chooseImportFile;
    std::function<QString(const QString &suggested, const QString &filter)> chooseExportFile;

    // The list and the current row.
    const QList<DocumentRow> &rows() const { return m_rows; }
    int currentRow() const;
    DocumentRow currentDocument() const;
    bool moveToDocument(qint64 pk); // false when it is not in the list
    void RefreshGrid();
    DocumentViewer *viewer() const { return m_viewer; }
    QString viewCaption() const;
    QAction *action(const QString &objectName) const;
    // Shows the current row's document now (the scroll pause's end).
    void LoadSelectedDocument();
    bool isFiltered() const { return m_filtered; }

    // Commands (the menus and ribbon call these).
    void importFile(const QString &path);
    void pasteFromClipboard();
    void dropFiles(const QStringList &paths);
    void scanDocument();
    void linkDocument();
    void reassignDocument();
    void filterDocuments();
    void applyFilter(const DocumentListQuery &query);
    void SortDocuments(int tag);
    void SearchForDocument();
    void editCategories();
    void rotateImage();
    void cropImage();
    void deskewImage();
    void copyImage();
    void combinePages();
    void saveDocument();
    void printDocument();
    void openWithDesktop();
    void exportDocument();
    void sendDocument();
    void deleteDocument();
    void ShowDocumentProperties();
    // Writes the displayed image over the document file (a TIFF keeps its
    // other pages).
    bool SaveImage();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildRibbon();
    QWidget *buildLeft();
    QWidget *buildRight();
    void buildStatusBar();
    void restorePlacement();
    void storePlacement();
    void loadCategories();
    void showRows();
    void onCurrentRowChanged(int row, int previous);
    void fillFields(const DocumentRow &row);
    void saveFields();
    void ShowLink();
    void EnableDocMenuItems(const QString &ext);
    void addOutcome(qint64 pk);
    AddContext addContext();
    void setSmooth(bool on);
    void zoomTo(int tag);
    void updatePasteAction();

    DocManSession m_session;
    QString m_connection;
    DocumentIndex m_index;
    AccountRow m_account;
    QList<DocumentRow> m_rows;
    DocumentListQuery m_query;
    bool m_filtered = false;
    bool m_loadingRow = false;
    bool m_imageChanged = false;
    bool m_captionFromFileName = false;
    QString m_originalName;
    QString m_sendText;
    int m_defaultFileType = 2;
    QString m_scannerDialog;

    QGroupBox *m_leftGroup = nullptr;
    QGroupBox *m_viewGroup = nullptr;
    QTableWidget *m_grid = nullptr;
    DocumentViewer *m_viewer = nullptr;
    DropZone *m_dropZone = nullptr;
    QComboBox *m_category = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_original = nullptr;
    QLabel *m_link = nullptr;
    QTextEdit *m_notes = nullptr;
    QTreeWidget *m_properties = nullptr;
    QLabel *m_pane1 = nullptr;
    QLabel *m_pane2 = nullptr;
    QLabel *m_pane3 = nullptr;
    QProgressBar *m_progress = nullptr;
    QToolButton *m_filterButton = nullptr;
    QTimer *m_scrollPause = nullptr;
    QTimer *m_clipboardMonitor = nullptr;
    std::unique_ptr<Scanner> m_scanner;
};

} // namespace zqx::documents::ui
