/*
 * Builds and runs the main document-manager window for one account: menus, a toolbar, a three-pane
 * splitter (document list, viewer, fields and properties) and a status bar. The list in m_rows is
 * fetched from m_index using m_query and copied into the grid by showRows. Changing the current
 * row fills the field editors at once. After a 600 ms single-shot pause, LoadSelectedDocument
 * shows the file from the session folder, picking a display path by extension. Field and caption
 * edits go back through saveFields, which is guarded by m_loadingRow so that filling the widgets
 * from code never saves. Preferences and window placement live in the per-user options registry
 * section, and actions are found by object name, so the menus and toolbar must exist before any
 * action() lookup.
 */
#include "DocumentManagerWindow.h"

#include "DocManDialogs.h"
#include "DocumentViewer.h"

#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "documents/DocumentOutput.h"
#include "documents/DocumentProperties.h"
#include "documents/Scanner.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zqx::documents::ui {

namespace {

// Returns the stored value only when the registry holds a string; a missing value leaves the
// QVariant invalid, and any non-string type also yields fallback.
QString readOption(const QString &name, const QString &fallback)
{
    QVariant value;
    GetRegistryData(rrUser, OptionsSection(), name, value);
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

// Yields a number only when a value exists and converts to int. For example, a stored "800" gives
// 800, while an empty or non-numeric value gives nullopt so that callers can apply their own
// default through value_or.
std::optional<int> readOptionInt(const QString &name)
{
    QVariant value;
    GetRegistryData(rrUser, OptionsSection(), name, value);
    bool ok = false;
    const int n = value.toInt(&ok);
    return value.isValid() && ok ? std::optional<int>(n) : std::nullopt;
}

// Writes one preference and drops any std::exception the registry write throws, so a failed write
// never interrupts the menu action that triggered it.
void storeOption(const QString &name, const QVariant &value, RegistryValueKind kind)
{
    try {
        SetRegistryData(rrUser, OptionsSection(), name, value, kind);
    } catch (const std::exception &) {
        // A preference that cannot be stored is asked again next time.
    }
}

} // namespace

DocumentManagerWindow::DocumentManagerWindow(const DocManSession &session, const QString &connectionName,
                                             QWidget *parent)
    : QMainWindow(parent)
    , m_session(session)
    , m_connection(connectionName)
    , m_index(connectionName)
    , m_scrollPause(new QTimer(this))
    , m_clipboardMonitor(new QTimer(this))
{
    setObjectName(QStringLiteral("frmDocManMain"));
    setWindowTitle(QStringLiteral("ZQX Document Manager"));
    setMinimumSize(480, 360);
    // If the account lookup throws, m_account keeps its default value and construction continues.
    try {
        m_account = m_index.account(m_session.accountKey.toLongLong());
    } catch (const std::exception &) {
    }
    // The viewer must exist before the menus, the ribbon and the signal connections below, which
    // all reach it through m_viewer.
    m_viewer = new DocumentViewer;
    // These calls create every named QAction that the later action() calls look up and
    // dereference, so they must run before the preference code below.
    buildMenus();
    buildRibbon();
    auto *splitter = new QSplitter(this);
    splitter->addWidget(buildLeft());
    m_viewGroup = new QGroupBox(QStringLiteral(" Document View: "));
    m_viewGroup->setObjectName(QStringLiteral("gbView"));
    auto *viewLayout = new QVBoxLayout(m_viewGroup);
    viewLayout->addWidget(m_viewer);
    splitter->addWidget(m_viewGroup);
    splitter->addWidget(buildRight());
    // Only the middle viewer pane grows on resize; setSizes gives the starting widths of 290, 640
    // and 300 pixels.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({290, 640, 300});
    setCentralWidget(splitter);
    buildStatusBar();

    // onCurrentRowChanged restarts this timer on each row change, so only the row reached once the
    // user pauses for 600 ms gets loaded.
    m_scrollPause->setSingleShot(true);
    m_scrollPause->setInterval(600);
    connect(m_scrollPause, &QTimer::timeout, this, &DocumentManagerWindow::LoadSelectedDocument);
    // Polls the clipboard once a second so that Paste is enabled only while the clipboard holds
    // something.
    m_clipboardMonitor->setInterval(1000);
    connect(m_clipboardMonitor, &QTimer::timeout, this, &DocumentManagerWindow::updatePasteAction);
    m_clipboardMonitor->start();
    // The viewer sets this flag; onCurrentRowChanged and LoadSelectedDocument reset it.
    connect(m_viewer, &DocumentViewer::imageChanged, this, [this] { m_imageChanged = true; });
    // Zoom-to-selection and Crop start disabled and follow the image view's selection from here
    // on.
    connect(m_viewer->imageView(), &ImageView::selectionChanged, this, [this] {
        const bool selected = m_viewer->imageView()->hasSelection();
        action(QStringLiteral("mnuZoomSelection1"))->setEnabled(selected);
        action(QStringLiteral("mnuCrop1"))->setEnabled(selected);
    });

    // Caption-from-file-name is on only when the stored value is exactly "YES"; a missing value
    // falls back to an empty string, which turns it off.
    m_captionFromFileName = readOption(QStringLiteral("Use Original Filename as Caption"), QString()) == QLatin1String("YES");
    action(QStringLiteral("mnuOriginalfilenameasCaption1"))->setChecked(m_captionFromFileName);
    // The missing-program warning defaults to shown; only an exact stored "NO" unchecks it.
    action(QStringLiteral("mnuOfficeMissing"))->setChecked(readOption(QStringLiteral("MissingAppWarning"), QStringLiteral("YES")) != QLatin1String("NO"));
    m_scannerDialog = readOption(QStringLiteral("Dialog"), QString());
    // The stored index 0..2 maps to the actions mnuFileType1..3. A missing or out-of-range value
    // becomes 2; for example, a stored 5 becomes 2 and checks mnuFileType3.
    m_defaultFileType = readOptionInt(QStringLiteral("Default File Type")).value_or(2);
    if (m_defaultFileType < 0 || m_defaultFileType > 2)
        m_defaultFileType = 2;
    action(QStringLiteral("mnuFileType%1").arg(m_defaultFileType + 1))->setChecked(true);
    restorePlacement();
    // On failure, loadCategories schedules the window to close but lets construction finish.
    loadCategories();
    // Records this account as the last one opened and ignores any storage failure.
    try {
        WriteLastAccount({qint32(m_account.pk), m_account.fullName, m_account.entityName});
    } catch (const std::exception &) {
    }
    QVariant sort;
    m_query.sortTag = 10; // always newest on top at start
    // Ampersands are doubled so that the account name shows them literally instead of turning the
    // next letter into a mnemonic.
    m_leftGroup->setTitle(QStringLiteral("Documents for ") + QString(m_session.accountName).replace(QLatin1Char('&'), QLatin1String("&&")));
    // Smoothing starts on, and setSmooth keeps the view, the menu check and the toolbar button in
    // step.
    setSmooth(true);
    // The first load selects row 0 when there are any documents.
    RefreshGrid();
}

DocumentManagerWindow::~DocumentManagerWindow() = default;

// findChild searches all descendants by object name and returns null when none matches; callers
// that dereference the result depend on the names set in buildMenus and buildRibbon.
QAction *DocumentManagerWindow::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

void DocumentManagerWindow::buildMenus()
{
    // Adds a named action to menu, sets its shortcut and connects triggered to handler, which may
    // accept the checked bool. The action is returned so that callers can make it checkable or
    // disabled.
    const auto item = [this](QMenu *menu, const char *name, const QString &text, auto handler,
                             const QKeySequence &key = {}) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    item(file, "mnuScan", QStringLiteral("Scan Document"), [this] { scanDocument(); });
    item(file, "mnuImport", QStringLiteral("Import Document"), [this] {
        // The file picker starts in the last import folder, or in the home directory when none is
        // stored.
        const QString start = readOption(QStringLiteral("LastImportPath"), QDir::homePath());
        // chooseImportFile is a callable member; when it is unset the path stays empty and nothing
        // is imported.
        const QString path = chooseImportFile ? chooseImportFile(start) : QString();
        if (!path.isEmpty())
            importFile(path);
    });
    item(file, "mnuLink1", QStringLiteral("&Link To Member / Policy"), [this] { linkDocument(); });
    item(file, "mnuReassign1", QStringLiteral("Reassign Document to a different &Account"), [this] { reassignDocument(); });
    item(file, "mnuSaveDocument", QStringLiteral("&Save Document"), [this] { saveDocument(); });
    QMenu *print = file->addMenu(QStringLiteral("&Print"));
    // The shortcut is also spelled out in the label text itself.
    item(print, "mnuPrintNormally", QStringLiteral("Print Normally   Ctrl+P"), [this] { printDocument(); }, QKeySequence(QStringLiteral("Ctrl+P")));
    item(print, "mnumnuWindowsDefaultImageViewer", QStringLiteral("Print via Windows Image Viewer"), [this] { openWithDesktop(); }, QKeySequence(QStringLiteral("Shift+Ctrl+P")));
    item(file, "mnuDelete", QStringLiteral("&Delete Document"), [this] { deleteDocument(); }, QKeySequence(QStringLiteral("Ctrl+Del")));
    file->addSeparator();
    item(file, "mnuExit", QStringLiteral("E&xit"), [this] { close(); });

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    item(edit, "mnuFindDocument1", QStringLiteral("Find Document"), [this] { SearchForDocument(); }, QKeySequence(Qt::Key_F4));
    item(edit, "mnuCopy1", QStringLiteral("&Copy"), [this] { copyImage(); }, QKeySequence(QStringLiteral("Ctrl+C")));
    item(edit, "mnuPaste1", QStringLiteral("&Paste"), [this] { pasteFromClipboard(); }, QKeySequence(QStringLiteral("Ctrl+V")));
    // Crop starts disabled; the selection handler in the constructor enables it.
    item(edit, "mnuCrop1", QStringLiteral("C&rop"), [this] { cropImage(); })->setEnabled(false);
    item(edit, "mnuDocumentCatagories", QStringLiteral("Document Catagories"), [this] { editCategories(); });

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    // The handler receives the new checked state, so toggling here also updates the toolbar Smooth
    // button through setSmooth.
    QAction *smooth = item(view, "mnuSmoothZoomedImagedisplayonly1", QStringLiteral("&Smooth Zoomed Image (display only)"),
                           [this](bool on) { setSmooth(on); });
    smooth->setCheckable(true);
    QMenu *sortMenu = view->addMenu(QStringLiteral("Sort By . . ."));
    // A QActionGroup is exclusive by default, so checking one sort entry unchecks the rest. Tag 10
    // starts checked to match the constructor's initial m_query.sortTag of 10.
    auto *sortGroup = new QActionGroup(this);
    const QList<QPair<int, QString>> sorts = {{10, "Document Date - Newest on top"}, {11, "Document Date - Oldest on top"},
                                              {12, "Caption (alphabetical A-Z)"}, {13, "Catagory (alphabetical A-Z)"}};
    for (const auto &[tag, text] : sorts) {
        QAction *a = sortMenu->addAction(text);
        a->setObjectName(QStringLiteral("mnuSort%1").arg(tag));
        a->setCheckable(true);
        a->setChecked(tag == 10);
        sortGroup->addAction(a);
        // The init-capture copies tag because a structured binding cannot be captured directly
        // before C++20.
        connect(a, &QAction::triggered, this, [this, tag = tag] { SortDocuments(tag); });
    }

    QMenu *zoom = menuBar()->addMenu(QStringLiteral("&Zoom"));
    zoom->setObjectName(QStringLiteral("mnuZoom"));
    // zoomTo treats tags 1 to 3 as fit modes and larger values as percentages.
    item(zoom, "mnuBestFit1", QStringLiteral("&Best Fit"), [this] { zoomTo(1); }, QKeySequence(QStringLiteral("Ctrl+B")));
    item(zoom, "mnuFitWidth1", QStringLiteral("Fit Window &Width"), [this] { zoomTo(2); }, QKeySequence(QStringLiteral("Ctrl+W")));
    item(zoom, "mnuFitHeight1", QStringLiteral("Fit Window &Height"), [this] { zoomTo(3); }, QKeySequence(QStringLiteral("Ctrl+H")));
    // Picks the percentage that makes the selection fill the view on its tighter axis. For an
    // 800x600 view and a 200x300 selection this is min(400, 200) = 200%. The selection is cleared
    // before zooming.
    item(zoom, "mnuZoomSelection1", QStringLiteral("To Selection"), [this] {
        ImageView *v = m_viewer->imageView();
        const QRect s = v->selection();
        if (s.isEmpty())
            return;
        v->clearSelection();
        v->setZoom(qMin(v->width() * 100.0 / s.width(), v->height() * 100.0 / s.height()));
    })->setEnabled(false);
    // Each entry is named mnuZoomN. Every listed percent lies inside zoomTo's accepted range of
    // 10..500. The qPrintable pointer lives only until the end of the statement, and item copies
    // it into the object name within that statement.
    for (int percent : {500, 400, 300, 200, 100, 75, 50, 25, 10})
        item(zoom, qPrintable(QStringLiteral("mnuZoom%1").arg(percent)), QStringLiteral("%1%").arg(percent),
             [this, percent] { zoomTo(percent); });

    QMenu *document = menuBar()->addMenu(QStringLiteral("&Document"));
    item(document, "mnuRotate1", QStringLiteral("&Rotate"), [this] { rotateImage(); });
    item(document, "mnuDeskew", QStringLiteral("Deskew crooked scan"), [this] { deskewImage(); });
    item(document, "mnuitmCombinePages", QStringLiteral("Combine &Pages"), [this] { combinePages(); });
    item(document, "mnuitmExportImage", QStringLiteral("&Export Document"), [this] { exportDocument(); });
    item(document, "mnuitmSendImage", QStringLiteral("Send Document"), [this] { sendDocument(); });
    item(document, "mnuLink2", QStringLiteral("&Link To Member / Policy"), [this] { linkDocument(); });
    item(document, "mnuReassign2", QStringLiteral("Reassign Document to a different &Account"), [this] { reassignDocument(); });

    QMenu *prefs = menuBar()->addMenu(QStringLiteral("Preferences"));
    QMenu *types = prefs->addMenu(QStringLiteral("Default document format  (file type)"));
    // The exclusive group holds tags 1..3, which store the defaults 0..2; the constructor checks
    // mnuFileType(m_defaultFileType + 1) to match.
    auto *typeGroup = new QActionGroup(this);
    const QStringList typeTexts = {".JPG - Compressed File - Good for Photos", ".PNG - Uncompressed file, quality photos",
                                   ".PDF - Adobe® Acrobat Documents "};
    for (int tag = 1; tag <= 3; ++tag) {
        QAction *a = types->addAction(typeTexts.at(tag - 1));
        a->setObjectName(QStringLiteral("mnuFileType%1").arg(tag));
        a->setCheckable(true);
        typeGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, tag] {
            m_defaultFileType = tag - 1;
            storeOption(QStringLiteral("Default File Type"), m_defaultFileType, rdInteger);
        });
    }
    QMenu *dialogs = prefs->addMenu(QStringLiteral("Default scanner dialog"));
    auto *dialogGroup = new QActionGroup(this);
    // The third element of each tuple is the value stored under "Dialog" and kept in
    // m_scannerDialog when that entry is chosen.
    for (const auto &[name, text, value] : {std::tuple{"mnuDialogZQX", "ZQX Dialog", "ZQX"},
                                            std::tuple{"mnuDialogOEM", "Your Scanner's Dialog", "OEM"}}) {
        QAction *a = dialogs->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        dialogGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, value = QString::fromLatin1(value)] {
            m_scannerDialog = value;
            storeOption(QStringLiteral("Dialog"), value, rdString);
        });
    }
    // Stores "YES" or "NO" to match the check mark; the constructor and LoadSelectedDocument read
    // the same key back, with "YES" as their default.
    QAction *office = item(prefs, "mnuOfficeMissing", QStringLiteral("Show missing Word/Excel warning"), [](bool on) {
        storeOption(QStringLiteral("MissingAppWarning"), on ? QStringLiteral("YES") : QStringLiteral("NO"), rdString);
    });
    office->setCheckable(true);
    // The flag set here is passed on to add operations through addContext.
    QAction *caption = item(prefs, "mnuOriginalfilenameasCaption1", QStringLiteral("Use Original File Name as Caption"),
                            [this](bool on) {
                                m_captionFromFileName = on;
                                storeOption(QStringLiteral("Use Original Filename as Caption"),
                                            on ? QStringLiteral("YES") : QStringLiteral("NO"), rdString);
                            });
    caption->setCheckable(true);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    item(help, "mnuAbout1", QStringLiteral("&About"), [this] {
        QString product = QStringLiteral("ZQX Document Manager®");
        // A '$' in the document folder path adds a cloud suffix to the product line.
        if (m_session.docManFolder.contains(QLatin1Char('$')))
            product += QStringLiteral("  - Cloud");
        // The lines of the about text are separated with "\r".
        MyMessageDialog(product + QStringLiteral("\r") + QApplication::applicationVersion() + QStringLiteral("\r")
                            + QStringLiteral("Document Path: ") + m_session.docManFolder + QStringLiteral("\r")
                            + QStringLiteral("Current User: ") + m_session.producerName,
                        mtInformation, tcbOk, QStringLiteral("About"));
    });
    item(help, "mnuResolutionTips", QStringLiteral("Resolution Tips"), [] {
        MyMessageDialog(QStringLiteral("You will save a lot of disk space by using the lowest acceptable resolution. Today's scanners and cameras are able to use resolutions far in excess of what you need for copies of documents, or photos for underwriting.\r\rBeyond saving space on your hard drive, you will also reduce the size, and time it takes for your data backup. Remember, images consume disk space. High resolution produce bigger images than low resolution. Bigger images use more space on your hard drive and backup disks."),
                        mtInformation, tcbOk, QStringLiteral("Information"));
    });
    item(help, "mnuScannerinfo1", QStringLiteral("Scanner info"), [] {
        MyMessageDialog(QStringLiteral("When purchasing a scanner, the most important specifications to consider is \"Optical Resolution\" (not Digital Resolution or Total Resolution). Optical Resolution is a measure of the quality of the lens that acquires the image. We believe optical resolution should be 1200 Dots Per Inch (dpi) or better. With wise shopping, you can find scanners for under $100 with Optical Resolution of 2400 dpi or better.\r\rIf the lens is capable of high dpi, you will be able to scan at a low dpi setting. The lower dpi you are able to at, the faster the scan will be. Scanning at low dpi also saves disk space which makes backing up your data much faster, using fewer disks."),
                        mtInformation, tcbOk, QStringLiteral("Information"));
    });
}

// The toolbar actions get object names of their own, separate from the menu actions, so that
// EnableDocMenuItems and setSmooth can address both sets by name.
void DocumentManagerWindow::buildRibbon()
{
    QToolBar *bar = addToolBar(QStringLiteral("Ribbon"));
    bar->setObjectName(QStringLiteral("dxRibbon1"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto button = [this, bar](const char *name, const QString &text, const QString &hint, auto handler) {
        QAction *a = bar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    button("dxBarBtnAcquire", QStringLiteral(" Scan   "), QStringLiteral("Scan documents."), [this] { scanDocument(); });
    // Import triggers the menu action, so that both paths share one picker and one import call.
    button("btnImport", QStringLiteral("Import"), QStringLiteral("Import saved documents from your PC. "),
           [this] { action(QStringLiteral("mnuImport"))->trigger(); });
    button("btnDelete", QStringLiteral("Delete"), QStringLiteral("Delete this document."), [this] { deleteDocument(); });
    button("dxBarBtnSave", QStringLiteral("Save"), QStringLiteral("Save changes."), [this] { saveDocument(); });
    button("dxBarBtnFind", QStringLiteral("Find...    "), QStringLiteral("Find document in a detailed list."), [this] { SearchForDocument(); });
    bar->addSeparator();
    button("btnExport", QStringLiteral("Export"), QStringLiteral("Export document."), [this] { exportDocument(); });
    button("btnPrint", QStringLiteral("Print"), QStringLiteral("Print all documents except MS Word."), [this] { printDocument(); });
    button("btnSend", QStringLiteral("Send"), QStringLiteral("Email as an attachmant."), [this] { sendDocument(); });
    bar->addSeparator();
    QAction *filter = button("dxBarBtnFilter", QStringLiteral("Filter"), QStringLiteral("Filter documents by Catagory or Link."), [this] { filterDocuments(); });
    // widgetForAction returns the button created for the Filter action; qobject_cast yields null
    // if that widget is not a QToolButton.
    m_filterButton = qobject_cast<QToolButton *>(bar->widgetForAction(filter));
    button("BtnAttach", QStringLiteral("Link"), QStringLiteral("Link document to person or policy."), [this] { linkDocument(); });
    bar->addSeparator();
    button("btnCombine", QStringLiteral("Combine"), QStringLiteral("Combine documents to multi-page Tiff."), [this] { combinePages(); });
    QAction *smooth = button("btnSmooth", QStringLiteral("Smooth"), QStringLiteral("Smooth image for better viewing."),
                             [this](bool on) { setSmooth(on); });
    smooth->setCheckable(true);
    button("dxBarBtnRotate", QStringLiteral("Rotate"), QStringLiteral("Rotate this image"), [this] { rotateImage(); });
    button("btnCrop", QStringLiteral("Crop"), QStringLiteral("Crop this image."), [this] { cropImage(); });
    // Each press divides or multiplies the zoom by 1.25, so 100 becomes 80 or 125 and opposite
    // presses cancel out.
    button("btnZoomOut", QStringLiteral("Zoom Out"), QString(), [this] { m_viewer->imageView()->setZoom(m_viewer->imageView()->zoom() / 1.25); });
    button("btnZoomIn", QStringLiteral("Zoom In"), QString(), [this] { m_viewer->imageView()->setZoom(m_viewer->imageView()->zoom() * 1.25); });
    button("btnBestFit", QStringLiteral("Best Fit"), QStringLiteral("Best Fit between height and width"), [this] { zoomTo(1); });
    button("btnFitWidth", QStringLiteral("Fit Width"), QString(), [this] { zoomTo(2); });
    button("btn100", QStringLiteral("100%"), QStringLiteral("Original size (100%)"), [this] { zoomTo(100); });
    bar->addSeparator();
    button("btnExit", QStringLiteral("Exit"), QString(), [this] { close(); });
}

// The grid has two columns: an editable caption and a read-only extension column filled by
// showRows.
QWidget *DocumentManagerWindow::buildLeft()
{
    m_leftGroup = new QGroupBox(QStringLiteral("Document Information:"));
    auto *layout = new QVBoxLayout(m_leftGroup);
    m_grid = new QTableWidget(0, 2);
    m_grid->setObjectName(QStringLiteral("cxgrdGrid1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Caption   <click to sort>"), QStringLiteral("EXT")});
    m_grid->setColumnWidth(0, 185);
    m_grid->setColumnWidth(1, 40);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->verticalHeader()->setFixedWidth(16);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_leftGroup->setMinimumWidth(260);
    // Only the row indices are passed on. Moving between the two cells of one row also arrives
    // here, with row equal to previous.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) { onCurrentRowChanged(row, previous); });
    // Ignores items set while m_loadingRow is true, edits in the extension column, and rows past
    // the end of m_rows. The new caption is kept in m_rows, and it is saved only when the edited
    // row is current, because saveFields always writes the current row.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_loadingRow || item->column() != 0 || item->row() >= m_rows.size())
            return;
        m_rows[item->row()].caption = item->text();
        if (item->row() == currentRow())
            saveFields();
    });
    // Clicking the caption header pops up a sort menu with tags 10 to 15, which adds Z-A orders
    // not offered in the View menu. "No Change" has no handler, so choosing it only closes the
    // menu; exec blocks until a choice is made.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section != 0)
            return;
        QMenu menu(this);
        const QList<QPair<int, QString>> items = {{10, "Newest on top"}, {11, "Oldest on top"}, {12, "Caption (A-Z)"},
                                                  {13, "Category (A-Z)"}, {14, "Caption (Z-A)"}, {15, "Category (Z-A)"}};
        for (const auto &[tag, text] : items)
            menu.addAction(text, this, [this, tag = tag] { SortDocuments(tag); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("No Change"));
        menu.exec(QCursor::pos());
    });
    layout->addWidget(m_grid);
    return m_leftGroup;
}

QWidget *DocumentManagerWindow::buildRight()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    m_dropZone = new DropZone;
    // Files dropped on the zone are handed to dropFiles.
    connect(m_dropZone, &DropZone::filesDropped, this, &DocumentManagerWindow::dropFiles);
    layout->addWidget(m_dropZone);
    auto *fields = new QGroupBox(QStringLiteral("Document:"));
    auto *form = new QFormLayout(fields);
    m_category = new QComboBox;
    m_category->setObjectName(QStringLiteral("cboCatagory"));
    m_category->setToolTip(QStringLiteral("Pick one, or add using Edit menu."));
    m_date = new QDateEdit;
    m_date->setObjectName(QStringLiteral("edDateStamp"));
    m_date->setCalendarPopup(true);
    m_original = new QLineEdit;
    m_original->setObjectName(QStringLiteral("edOriginal"));
    m_original->setToolTip(QStringLiteral("Where is the original? Filed, distroyed, with insured?"));
    // The location of the original document is limited to 35 characters.
    m_original->setMaxLength(35);
    m_link = new QLabel;
    m_link->setObjectName(QStringLiteral("lblLinkStatus"));
    m_link->setToolTip(QStringLiteral("Is linked to policy or member?"));
    m_link->setFrameShape(QFrame::Panel);
    m_link->setFrameShadow(QFrame::Sunken);
    m_notes = new QTextEdit;
    m_notes->setObjectName(QStringLiteral("edtNotes"));
    m_notes->setToolTip(QStringLiteral("Record comments."));
    m_notes->setAcceptRichText(false);
    form->addRow(QStringLiteral("Category"), m_category);
    form->addRow(QStringLiteral("Document Date:"), m_date);
    form->addRow(QStringLiteral("Location of original document:"), m_original);
    form->addRow(QStringLiteral("Linked:"), m_link);
    form->addRow(QStringLiteral("Notes:"), m_notes);
    layout->addWidget(fields, 1);
    // Category and date save on every change, and the original location saves when editing
    // finishes. Notes are read by whichever saveFields call comes next, including the one made on
    // close.
    connect(m_category, &QComboBox::currentTextChanged, this, [this] { saveFields(); });
    connect(m_date, &QDateEdit::dateChanged, this, [this] { saveFields(); });
    connect(m_original, &QLineEdit::editingFinished, this, [this] { saveFields(); });
    connect(m_notes, &QTextEdit::textChanged, this, [this] {
        // Caps notes at 1024 characters by truncating and moving the cursor to the end. Resetting
        // the text fires textChanged again, but that second call sees exactly 1024 characters and
        // stops.
        if (m_notes->toPlainText().size() > 1024) {
            QTextCursor c = m_notes->textCursor();
            m_notes->setPlainText(m_notes->toPlainText().left(1024));
            c.movePosition(QTextCursor::End);
            m_notes->setTextCursor(c);
        }
    });
    m_properties = new QTreeWidget;
    m_properties->setObjectName(QStringLiteral("ListView1"));
    m_properties->setColumnCount(2);
    m_properties->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    m_properties->setColumnWidth(0, 90);
    m_properties->setRootIsDecorated(false);
    layout->addWidget(m_properties, 1);
    auto *buttons = new QHBoxLayout;
    auto *props = new QPushButton(QStringLiteral("View Document Properties"));
    props->setObjectName(QStringLiteral("btnDocumentProperties"));
    props->setToolTip(QStringLiteral("Click to display document metadata."));
    connect(props, &QPushButton::clicked, this, [this] { ShowDocumentProperties(); });
    auto *why = new QPushButton(QStringLiteral("?"));
    why->setObjectName(QStringLiteral("btn2"));
    why->setFixedWidth(28);
    // The "?" button shows the fixed explanation text from PropertiesExplanation.
    connect(why, &QPushButton::clicked, this, [] {
        MyMessageDialog(PropertiesExplanation(), mtInformation, tcbOk, QStringLiteral("Information"));
    });
    buttons->addWidget(props, 1);
    buttons->addWidget(why);
    layout->addLayout(buttons);
    return column;
}

// Pane 1 shows the colour count, pane 2 the file size, and the stretching pane 3 the status or
// file name. The progress bar stays at the right and is reset by addOutcome.
void DocumentManagerWindow::buildStatusBar()
{
    m_pane1 = new QLabel;
    m_pane1->setObjectName(QStringLiteral("RzStatusPane1"));
    m_pane2 = new QLabel;
    m_pane2->setObjectName(QStringLiteral("RzStatusPane2"));
    m_pane1->setMinimumWidth(150);
    m_pane2->setMinimumWidth(130);
    m_pane3 = new QLabel;
    m_pane3->setObjectName(QStringLiteral("RzStatusPane3"));
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("RzProgressBar1"));
    m_progress->setMaximumWidth(160);
    m_progress->setValue(0);
    statusBar()->addWidget(m_pane1);
    statusBar()->addWidget(m_pane2);
    statusBar()->addWidget(m_pane3, 1);
    statusBar()->addPermanentWidget(m_progress);
}

void DocumentManagerWindow::restorePlacement()
{
    // Falls back to a 1280x800 area when no primary screen is reported.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1280, 800);
    QVariant any;
    // Reads "Maximized" only when GetRegistryData returns true for it; otherwise the flag stays
    // empty and the sized layout below is used. A stored " 1 " still maximizes because of
    // trimmed().
    const bool sectionExists = GetRegistryData(rrUser, OptionsSection(), QStringLiteral("Maximized"), any);
    const QString maximized = sectionExists ? readOption(QStringLiteral("Maximized"), QStringLiteral("1")) : QString();
    if (maximized.trimmed() == QLatin1String("1")) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    // Missing sizes default to the screen minus 100 by minus 92. On 1280x800 that gives 1180x708,
    // centred at left 50 and top 46.
    const int w = readOptionInt(QStringLiteral("Width")).value_or(screen.width() - 100);
    const int h = readOptionInt(QStringLiteral("Height")).value_or(screen.height() - 92);
    const int centredLeft = screen.width() / 2 - w / 2;
    const int centredTop = screen.height() / 2 - h / 2;
    int left = readOptionInt(QStringLiteral("Left")).value_or(centredLeft);
    int top = readOptionInt(QStringLiteral("Top")).value_or(centredTop);
    // A stored position outside 0..screen size is replaced by the centred one; width and height
    // are used as stored.
    if (top > screen.height() || top < 0)
        top = centredTop;
    if (left > screen.width() || left < 0)
        left = centredLeft;
    setGeometry(left, top, w, h);
}

// When the window is maximized only the flag is written, so the last normal size and position stay
// stored for the next unmaximized start.
void DocumentManagerWindow::storePlacement()
{
    try {
        if (isMaximized()) {
            SetRegistryData(rrUser, OptionsSection(), QStringLiteral("Maximized"), QStringLiteral("1"), rdString);
        } else {
            SetRegistryData(rrUser, OptionsSection(), QStringLiteral("Maximized"), QStringLiteral("0"), rdString);
            SetRegistryData(rrUser, OptionsSection(), QStringLiteral("Top"), y(), rdInteger);
            SetRegistryData(rrUser, OptionsSection(), QStringLiteral("Left"), x(), rdInteger);
            SetRegistryData(rrUser, OptionsSection(), QStringLiteral("Width"), width(), rdInteger);
            SetRegistryData(rrUser, OptionsSection(), QStringLiteral("Height"), height(), rdInteger);
        }
    } catch (const std::exception &e) {
        // Unlike storeOption, a failure here is reported to the user along with the exception
        // text.
        MyMessageDialog(QStringLiteral("The state, size and location of DocMan was not recorded. It will not prevent DocMan from working properly in the future. \r")
                            + QString::fromUtf8(e.what()),
                        mtInformation, tcbOk);
    }
}

void DocumentManagerWindow::closeEvent(QCloseEvent *event)
{
    // Flushes the current row's field values before closing, because notes only reach storage
    // through saveFields.
    saveFields();
    storePlacement();
    event->accept();
}

void DocumentManagerWindow::loadCategories()
{
    QStringList items;
    try {
        items = m_index.categories();
    } catch (const std::exception &) {
        // Shows the error and schedules close with a zero delay, so the window closes from the
        // event loop after the caller, such as the constructor, has returned.
        MyMessageDialog(QStringLiteral("Data table \"IMGCAT\" can't be opened. Probably a network issue."), mtError,
                        tcbOk, QStringLiteral("FYI"));
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // Clearing and refilling the combo emits currentTextChanged; the guard stops that from calling
    // saveFields. The previous value is restored rather than set to false, so an enclosing guarded
    // block stays guarded.
    const bool was = m_loadingRow;
    m_loadingRow = true;
    const QString current = m_category->currentText();
    m_category->clear();
    // The blank first entry allows a document to have no category.
    m_category->addItem(QString());
    m_category->addItems(items);
    // Keeps the category that was shown before the reload, if it is still in the list.
    m_category->setCurrentText(current);
    m_loadingRow = was;
}

int DocumentManagerWindow::currentRow() const
{
    return m_grid->currentRow();
}

DocumentRow DocumentManagerWindow::currentDocument() const
{
    // Returns a default-constructed row when no row is current or the index is out of range.
    const int row = currentRow();
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : DocumentRow{};
}

void DocumentManagerWindow::RefreshGrid()
{
    // The current document's key is remembered so the same document can be reselected after the
    // reload.
    const qint64 current = currentDocument().pk;
    try {
        m_rows = m_index.list(m_session.accountKey.toLongLong(), m_query);
    } catch (const std::exception &) {
        // A failed query leaves an empty list, which clears the view below.
        m_rows.clear();
    }
    showRows();
    // If the same document is still listed it is selected again; otherwise row 0 is selected when
    // any rows exist.
    if (!moveToDocument(current) && !m_rows.isEmpty())
        m_grid->setCurrentCell(0, 0);
    // With no rows, the viewer and fields are cleared, because no row change will arrive to do it.
    if (m_rows.isEmpty()) {
        m_viewer->clearAll();
        fillFields({});
    }
}

void DocumentManagerWindow::showRows()
{
    // The guard makes the itemChanged handler ignore the items created here. setRowCount also
    // drops surplus rows from the previous list.
    m_loadingRow = true;
    m_grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        m_grid->setItem(i, 0, new QTableWidgetItem(m_rows.at(i).caption));
        auto *ext = new QTableWidgetItem(m_rows.at(i).ext());
        // The extension cell is made read-only, so only captions can be edited in place.
        ext->setFlags(ext->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(i, 1, ext);
    }
    m_loadingRow = false;
}

bool DocumentManagerWindow::moveToDocument(qint64 pk)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        // A key of 0 never matches, so an empty current document never counts as found.
        if (m_rows.at(i).pk == pk && pk != 0) {
            // If the row is already current, the grid emits no change signal, so the handler is
            // called directly to refill the fields and reload.
            if (m_grid->currentRow() == i)
                onCurrentRowChanged(i, i);
            else
                m_grid->setCurrentCell(i, 0);
            return true;
        }
    }
    return false;
}

void DocumentManagerWindow::onCurrentRowChanged(int row, int previous)
{
    Q_UNUSED(previous);
    // The property list, the image-changed flag and any pending load are reset before checking the
    // row, so even an emptied grid leaves nothing stale behind.
    m_properties->clear();
    m_imageChanged = false;
    m_scrollPause->stop();
    m_pane3->setText(QStringLiteral("Getting document."));
    // For an invalid row, such as -1 when the grid is emptied, the status pane keeps showing
    // "Getting document.".
    if (row < 0 || row >= m_rows.size())
        return;
    // Fields and menu states update at once, while the document itself waits for the timer.
    fillFields(m_rows.at(row));
    EnableDocMenuItems(m_rows.at(row).ext().toUpper());
    // The document shows 600 ms after the user stops moving through the list.
    m_scrollPause->start();
}

void DocumentManagerWindow::fillFields(const DocumentRow &row)
{
    // The guard keeps the widget change signals from saving the values that are being displayed
    // back into the row.
    m_loadingRow = true;
    m_category->setCurrentText(row.category);
    // A row without a valid date shows today's date.
    m_date->setDate(row.dateStamp.isValid() ? row.dateStamp.date() : QDate::currentDate());
    m_original->setText(row.original);
    m_notes->setPlainText(row.notes);
    m_loadingRow = false;
    // ShowLink reads the grid's current row, not the row passed to this function.
    ShowLink();
}

void DocumentManagerWindow::saveFields()
{
    const int row = currentRow();
    // Skips while widgets are being filled and when no valid row is current.
    if (m_loadingRow || row < 0 || row >= m_rows.size())
        return;
    // Edits the m_rows entry in place, so the list stays in step without a reload.
    DocumentRow &doc = m_rows[row];
    doc.category = m_category->currentText();
    // The date is stored with a time of midnight.
    doc.dateStamp = QDateTime(m_date->date(), QTime(0, 0));
    doc.original = m_original->text();
    doc.notes = m_notes->toPlainText();
    try {
        m_index.saveFields(doc);
    } catch (const std::exception &e) {
        // On failure the local row keeps the new values and the error text is shown.
        MyMessageDialog(QString::fromUtf8(e.what()), mtError, tcbOk, QStringLiteral("Error"));
    }
}

void DocumentManagerWindow::ShowLink()
{
    const DocumentRow doc = currentDocument();
    // "MEMB" means linked to a member. Any other non-empty type shows the type and policy number,
    // and an empty type means the document belongs to the account only.
    if (doc.linkType == QLatin1String("MEMB"))
        m_link->setText(QStringLiteral("Member of Account."));
    else if (!doc.linkType.isEmpty())
        m_link->setText(doc.linkType + QStringLiteral(" - ") + doc.polNum);
    else
        m_link->setText(QStringLiteral("Account Only."));
}

QString DocumentManagerWindow::viewCaption() const
{
    // Returns the view group title, which LoadSelectedDocument sets according to the file type.
    return m_viewGroup->title();
}

void DocumentManagerWindow::LoadSelectedDocument()
{
    // The timer is stopped as well because this function can also be called directly.
    m_scrollPause->stop();
    const DocumentRow doc = currentDocument();
    // The folder and file name are joined with no separator, so docManFolder must already end with
    // one.
    const QString path = m_session.docManFolder + doc.imageName;
    m_imageChanged = false;
    // With no file name or no file on disk the view is blanked. "No documents found." appears only
    // when the list itself is empty. This path returns before the wait cursor is set, so nothing
    // needs restoring.
    if (doc.imageName.isEmpty() || !QFileInfo::exists(path)) {
        m_viewer->showEmptyImage();
        m_viewGroup->setTitle(QStringLiteral("Photo/Image View:"));
        if (doc.imageName.isEmpty() && m_rows.isEmpty())
            MyMessageDialog(QStringLiteral("No documents found."), mtInformation, tcbOk, QStringLiteral("Information"));
        m_pane3->setText(QStringLiteral("File: ") + doc.imageName);
        ShowLink();
        return;
    }
    // Every branch below falls through to the restoreOverrideCursor call at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pane2->setText(QStringLiteral("Size: ") + ConvertBytes(QFileInfo(path).size()));
    m_pane1->clear();
    const QString ext = doc.ext().toUpper();
    if (ext == QLatin1String(".TIF") || ext == QLatin1String(".TIFF")) {
        if (!m_viewer->showTiff(path))
            MyMessageDialog(QStringLiteral("Can't load TIFF file. Please report to ZQX."), mtError, tcbOk, QStringLiteral("Error"));
        // For TIFF documents the combine action is relabelled to add or arrange pages; image files
        // set it back.
        action(QStringLiteral("mnuitmCombinePages"))->setText(QStringLiteral("Add/Arrange &Pages"));
        m_viewGroup->setTitle(QStringLiteral("Document View:"));
    } else if (ext == QLatin1String(".PNG") || ext == QLatin1String(".JPG") || ext == QLatin1String(".JPEG")
               || ext == QLatin1String(".BMP")) {
        m_viewer->showImage(path);
        action(QStringLiteral("mnuitmCombinePages"))->setText(QStringLiteral("Combine &Pages"));
        m_viewGroup->setTitle(QStringLiteral("Image View:"));
        // Counts distinct colours on a sample grid of about 512 by 512 points. The step is the
        // dimension divided by 512, but at least 1; a 2048x1536 image samples every 4th column and
        // every 3rd row. The 1,000,000 cap is checked once per row, and the count is formatted
        // with ConvertBytes.
        QSet<QRgb> colours;
        const QImage image = m_viewer->currentImage();
        for (int y = 0; y < image.height() && colours.size() < 1000000; y += qMax(1, image.height() / 512))
            for (int x = 0; x < image.width(); x += qMax(1, image.width() / 512))
                colours.insert(image.pixel(x, y));
        m_pane1->setText(QStringLiteral("Colors: ") + ConvertBytes(colours.size()) + QStringLiteral(" Colors"));
    } else if (ext == QLatin1String(".PDF")) {
        m_viewer->showPdf(path);
        m_viewGroup->setTitle(QStringLiteral(" PDF Document. "));
    } else if (!ext.isEmpty()) {
        // Word, Excel and the rest open in the desktop's own program.
        m_viewer->showExternal();
        m_viewGroup->setTitle(QStringLiteral("Document View:"));
        // Other non-empty extensions are handed to openWithDesktop. Unless the warning has been
        // turned off, the user is asked first, and choosing "Skip" opens nothing. An empty
        // extension leaves the viewer unchanged.
        if (readOption(QStringLiteral("MissingAppWarning"), QStringLiteral("YES")) != QLatin1String("NO")) {
            MessageRequest request;
            request.kind = mtWarning;
            request.caption = QStringLiteral("WARNING");
            request.title = QStringLiteral("Microsoft Word not found.");
            request.text = QStringLiteral("I will try to display this document with an alternate program outside of ZQX Document Manager. \r\rBe sure to close that program when you are finished!");
            request.icon = MessageIcon::Warning;
            request.customButtons = {{QStringLiteral("Show Document"), mrYes}, {QStringLiteral("Skip"), mrNo}};
            request.verificationText = QStringLiteral("Stop showing these messages?");
            request.footer = QStringLiteral("If you check stop (above) this warning will stop, but I will still try to show Word documents with an alternate program.");
            // Ticking the box stores "NO" and unticks the matching preference; unticking stores
            // "YES" and checks it again.
            request.onVerificationClicked = [this](bool checked) {
                storeOption(QStringLiteral("MissingAppWarning"), checked ? QStringLiteral("NO") : QStringLiteral("YES"), rdString);
                action(QStringLiteral("mnuOfficeMissing"))->setChecked(!checked);
            };
            if (ShowTaskDialog(request) == mrYes)
                openWithDesktop();
        } else {
            openWithDesktop();
        }
    }
    QApplication::restoreOverrideCursor();
    m_pane3->setText(QStringLiteral("File: ") + doc.imageName);
    ShowLink();
}

void DocumentManagerWindow::EnableDocMenuItems(const QString &ext)
{
    // Any extension not listed counts as an image, including an empty one; ".TIF" or ".PNG"
    // enables the image tools, while ".PDF" disables them. Callers pass the extension in upper
    // case to match this list.
    const bool image = !QStringList{".PDF", ".DOC", ".DOCX", ".XLS", ".XLSX"}.contains(ext);
    for (const char *name : {"btnCrop", "btnCombine", "btnSmooth", "dxBarBtnRotate", "btnZoomOut", "btnZoomIn",
                             "btnBestFit", "btnFitWidth", "btn100", "mnuitmCombinePages", "mnuRotate1",
                             "mnuSmoothZoomedImagedisplayonly1", "mnuDeskew"})
        if (QAction *a = action(QString::fromLatin1(name)))
            a->setEnabled(image);
    // The whole Zoom menu is disabled for documents that are not images.
    if (QMenu *zoom = findChild<QMenu *>(QStringLiteral("mnuZoom")))
        zoom->setEnabled(image);
    // Crop and zoom-to-selection are only ever switched off here; the selection handler in the
    // constructor is what enables them.
    if (!image) {
        action(QStringLiteral("mnuCrop1"))->setEnabled(false);
        action(QStringLiteral("mnuZoomSelection1"))->setEnabled(false);
    }
}

void DocumentManagerWindow::setSmooth(bool on)
{
    m_viewer->imageView()->setSmooth(on);
    // Setting the check from code emits toggled but not triggered, so the menu and button handlers
    // do not call back into this function.
    action(QStringLiteral("mnuSmoothZoomedImagedisplayonly1"))->setChecked(on);
    QAction *button = action(QStringLiteral("btnSmooth"));
    button->setChecked(on);
    // The button is labelled "Sharper" while smoothing is off.
    button->setText(on ? QStringLiteral("Smooth") : QStringLiteral("Sharper"));
}

void DocumentManagerWindow::zoomTo(int tag)
{
    ImageView *v = m_viewer->imageView();
    // Tags 1, 2 and 3 choose best fit, fit width and fit height; 10 to 500 sets that percentage.
    // Any other value, such as 5, is ignored.
    if (tag == 1)
        v->fitBest();
    else if (tag == 2)
        v->fitWidth();
    else if (tag == 3)
        v->fitHeight();
    else if (tag >= 10 && tag <= 500)
        v->setZoom(tag);
}

void DocumentManagerWindow::updatePasteAction()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Paste is enabled when the clipboard holds data in any format.
    action(QStringLiteral("mnuPaste1"))->setEnabled(data && !data->formats().isEmpty());
}

AddContext DocumentManagerWindow::addContext()
{
    // Gathers the session folder, account key and name, the caption option and m_originalName for
    // an add operation.
    AddContext context;
    context.folder = m_session.docManFolder;
    context.accountKey = m_session.accountKey.toLongLong();
    context.accountName = m_session.accountName;
    context.captionFromFileName = m_captionFromFileName;
    context.originalName = m_originalName;
    return context;
}

void DocumentManagerWindow::addOutcome(qint64 pk)
{
    // A negative key means nothing was added, so the list is left as it is.
    if (pk < 0)
        return;
    // The grid is refreshed first so that the new document exists in m_rows before moveToDocument
    // looks for it.
    RefreshGrid();
    moveToDocument(pk);
    m_progress->setValue(0);
}

} // namespace zqx::documents::ui
