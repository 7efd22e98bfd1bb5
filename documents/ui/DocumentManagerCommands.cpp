// The commands of the document manager's window: adding, organizing,
// editing, output and deletion. Layout and viewing are in
// DocumentManagerWindow.cpp.
#include "DocManDialogs.h"
#include "DocumentManagerWindow.h"
#include "DocumentViewer.h"

#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "documents/DocumentCombine.h"
#include "documents/DocumentOutput.h"
#include "documents/DocumentProperties.h"
#include "documents/Scanner.h"
#include "documents/TiffFile.h"
#include "platform/DesktopLauncher.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace zqx::documents::ui {

// Saves pending field edits first and records the file's folder as LastImportPath, ignoring
// registry errors. It then imports the file and takes m_originalName from the context that the
// import filled in. The third pane is cleared whether or not the import succeeded.
void DocumentManagerWindow::importFile(const QString &path)
{
    saveFields();
    try {
        SetRegistryData(rrUser, OptionsSection(), QStringLiteral("LastImportPath"), QFileInfo(path).absolutePath(), rdString);
    } catch (const std::exception &) {
    }
    AddContext context = addContext();
    try {
        const AddOutcome outcome = ImportDocument(m_index, context, path);
        m_originalName = context.originalName;
        addOutcome(outcome.pk);
    } catch (const std::exception &e) {
        MyMessageDialog(QStringLiteral("Unexpected error during import: ") + QString::fromUtf8(e.what()), mtError, tcbOk,
                        QStringLiteral("Import Error"));
    }
    m_pane3->clear();
}

// The first local file among the clipboard's URLs is the source. A bare image with no text goes
// through a temporary PNG file. For everything else, PasteDocument's text flag is set only when
// there is text and no URLs.
void DocumentManagerWindow::pasteFromClipboard()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    QString source;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile()) {
            source = url.toLocalFile();
            break;
        }
    AddContext context = addContext();
    AddOutcome outcome;
    if (source.isEmpty() && data->hasImage() && !data->hasText()) {
        // An image copied from another program (not a file) is filed as a PNG.
        QTemporaryDir temp;
        const QString path = temp.filePath(QStringLiteral("Pasted image.png"));
        if (!qvariant_cast<QImage>(data->imageData()).save(path, "PNG")) {
            MyMessageDialog(QStringLiteral("Pasted image was not pasted."), mtWarning, tcbOk, QStringLiteral("COULD NOT PASTE"));
            return;
        }
        outcome = PasteDocument(m_index, context, false, path);
    } else {
        outcome = PasteDocument(m_index, context, data->hasText() && !data->hasUrls(), source);
    }
    m_originalName = context.originalName;
    addOutcome(outcome.pk);
}

// Only the first dropped path is added; the rest are ignored. The viewer is cleared before the
// add.
void DocumentManagerWindow::dropFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    m_viewer->clearAll();
    AddContext context = addContext();
    const AddOutcome outcome = DropDocument(m_index, context, paths.first());
    m_originalName = context.originalName;
    addOutcome(outcome.pk);
}

// The scanner is created on first use and reused after that. Without any device, no dialog is
// shown.
void DocumentManagerWindow::scanDocument()
{
    if (!m_scanner)
        m_scanner = std::make_unique<Scanner>();
    if (m_scanner->devices().isEmpty()) {
        MyMessageDialog(QStringLiteral("No acquisition device is available (ie. no scanner)."), mtWarning, tcbOk,
                        QStringLiteral("WARNING"));
        return;
    }
    ScanDialog dialog(*m_scanner, m_defaultFileType, this);
    // A cancelled dialog still refreshes the grid.
    if (dialog.exec() != QDialog::Accepted) {
        RefreshGrid();
        return;
    }
    const ScanRequest request = dialog.request();
    const int type = dialog.fileType();
    // Maps type 0 to .JPG, type 1 to .PNG and anything else to .PDF, matching the order of
    // ScanDialog's buttons.
    const QString ext = type == 0 ? QStringLiteral(".JPG") : type == 1 ? QStringLiteral(".PNG") : QStringLiteral(".PDF");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ScanRequest effective = request;
    // The feeder is used only for PDF, which matches the dialog's warning that other types take a
    // single sheet.
    effective.feeder = type == 2 && request.feeder;
    QString error;
    const QList<QImage> pages = m_scanner->scan(effective, &error);
    QApplication::restoreOverrideCursor();
    if (pages.isEmpty()) {
        MyMessageDialog(QStringLiteral("We were unable to scan this image. The scanner may not be ready or it might not be connected."),
                        mtWarning, tcbOk, QStringLiteral("Error"));
        return;
    }
    // The scanned file lives only until this method returns, so AddDocumentFile must copy it
    // before then.
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("scan") + ext);
    if (!SaveScannedPages(path, ext, pages, request.resolution)) {
        MyMessageDialog(QStringLiteral("Unable to copy scanned file to storage path."), mtError, tcbOk, QStringLiteral("File Error"));
        return;
    }
    AddContext context = addContext();
    const AddOutcome outcome = AddDocumentFile(m_index, context, AddWay::Scan, path);
    addOutcome(outcome.pk);
    m_progress->setValue(0);
}

// The dialog's choice leads to one of three outcomes. Key "0" clears all three link fields. A
// member choice stores the member key and the first 25 characters of the shown text as polNum. Any
// other kind stores its code as linkType and the choice key as polNum, with memberKey set to 0.
// The row is changed in m_rows in place and then saved.
void DocumentManagerWindow::linkDocument()
{
    saveFields();
    const int row = currentRow();
    if (row < 0)
        return;
    LinkDialog dialog(m_index, m_session.accountKey.toLongLong(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    DocumentRow &doc = m_rows[row];
    const LinkChoice choice = dialog.choice();
    if (choice.key == QLatin1String("0")) {
        doc.memberKey = 0;
        doc.linkType.clear();
        doc.polNum.clear();
    } else if (dialog.code() == QLatin1String("MEMB")) {
        doc.memberKey = choice.key.toLongLong();
        doc.linkType = QStringLiteral("MEMB");
        doc.polNum = choice.text.left(25);
    } else {
        doc.memberKey = 0;
        doc.linkType = dialog.code();
        doc.polNum = choice.key;
    }
    m_index.saveFields(doc);
    ShowLink();
}

// Lists the destination accounts and moves the current document to the one picked. The name sent
// is "First Last" trimmed; when both parts are blank it trims to empty and the entity name is sent
// instead.
void DocumentManagerWindow::reassignDocument()
{
    saveFields();
    const DocumentRow doc = currentDocument();
    if (doc.pk == 0)
        return;
    const QList<DestinationAccount> accounts = m_index.destinationAccounts();
    QList<QStringList> rows;
    for (const DestinationAccount &a : accounts)
        rows.append({a.lastName, a.firstName, a.entityName, a.address1, a.address2, a.csz});
    PickRowDialog dialog(QStringLiteral("Select Destination Account"), QString(),
                         {"LastName", "FirstName", "EntityName", "Address1", "Address2", "CSZ"}, rows, this);
    dialog.resize(790, 420);
    if (dialog.exec() != QDialog::Accepted || dialog.chosen() < 0)
        return;
    // The rows were built in the same order as accounts, so the chosen row indexes accounts
    // directly.
    const DestinationAccount &to = accounts.at(dialog.chosen());
    try {
        const QString name = (to.firstName + QLatin1Char(' ') + to.lastName).trimmed();
        m_index.reassign(doc.pk, to.pk, name.isEmpty() ? to.entityName : name);
        RefreshGrid();
    } catch (const std::exception &e) {
        MyMessageDialog(QStringLiteral("Error moving document to the ") + to.lastName
                            + QStringLiteral(" Account.\r--------------------------------\rActual Error:\r")
                            + QString::fromUtf8(e.what()),
                        mtError, tcbOk, QStringLiteral("Error"));
    }
}

// Works as a toggle: when a filter is active it clears the filter, keeps the sort, and opens no
// dialog.
void DocumentManagerWindow::filterDocuments()
{
    saveFields();
    if (m_filtered) {
        applyFilter({DocumentListQuery::None, {}, m_query.sortTag});
        return;
    }
    QStringList links;
    for (const auto &[code, number] : m_index.linkedPairs(m_session.accountKey.toLongLong())) {
        // Link texts take the form "number    - code". A pair with both parts empty trims to "-"
        // and is skipped. FilterDialog::query() splits on the same separator, so the two must stay
        // in step.
        const QString text = number + QStringLiteral("    - ") + code;
        if (text.trimmed() != QLatin1String("-"))
            links.append(text);
    }
    FilterDialog dialog(m_index.categories(), links, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    DocumentListQuery query = dialog.query();
    query.sortTag = m_query.sortTag;
    applyFilter(query);
}

// The toolbar action's text and bold font show whether a filter is active. The viewer is cleared
// when the filtered list is empty.
void DocumentManagerWindow::applyFilter(const DocumentListQuery &query)
{
    m_query = query;
    m_filtered = query.filter != DocumentListQuery::None;
    RefreshGrid();
    if (m_rows.isEmpty())
        m_viewer->clearAll();
    QAction *button = action(QStringLiteral("dxBarBtnFilter"));
    button->setText(m_filtered ? QStringLiteral("Filtered") : QStringLiteral("Filter"));
    QFont f = button->font();
    f.setBold(m_filtered);
    button->setFont(f);
}

// An unknown tag is reported, and the grid is refreshed without changing the sort. A valid tag is
// applied and then stored under Direction, ignoring registry errors.
void DocumentManagerWindow::SortDocuments(int tag)
{
    if (!IsDocumentSortTag(tag)) {
        MyMessageDialog(QStringLiteral("Invalid Menu Tag Parameter"), mtError, tcbOk, QStringLiteral("Error"));
        RefreshGrid();
        return;
    }
    m_query.sortTag = tag;
    RefreshGrid();
    try {
        SetRegistryData(rrUser, SortSection(), QStringLiteral("Direction"), tag, rdInteger);
    } catch (const std::exception &) {
    }
}

// The rows follow the order of all, so the chosen index picks the matching document's key.
void DocumentManagerWindow::SearchForDocument()
{
    const QList<DocumentRow> all = m_index.allOf(m_session.accountKey.toLongLong());
    QList<QStringList> rows;
    for (const DocumentRow &d : all)
        rows.append({d.imageName, d.caption, QLocale().toString(d.dateStamp.date(), QLocale::ShortFormat), d.category,
                     d.original, d.polNum});
    PickRowDialog dialog(QStringLiteral("Find Document"),
                         QStringLiteral("Select the desired document and click \"OK\", or just double click it."),
                         {"File Name", "Caption", "Document Date", "Category", "Location of Original", "Linked Policy"},
                         rows, this);
    if (dialog.exec() == QDialog::Accepted && dialog.chosen() >= 0)
        moveToDocument(all.at(dialog.chosen()).pk);
}

// Builds a one-column editor on the spot. Insert appends an empty row and starts editing it, and
// Ctrl+Del removes the current row. The list is saved after the dialog closes, however it was
// closed, and the categories are then reloaded.
void DocumentManagerWindow::editCategories()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgListEditor"));
    dialog.setWindowTitle(QStringLiteral("Edit Document Catagories"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *note = new QLabel(QStringLiteral("Enter items by selecting any of the ones below, then press Insert on your keyboard. To delete one, select it and press Ctrl-Delete. To alter one, select it and edit in the usual maner."));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *grid = new QTableWidget(0, 1);
    grid->setHorizontalHeaderLabels({QStringLiteral("Catagories")});
    grid->horizontalHeader()->setStretchLastSection(true);
    for (const QString &c : m_index.categories()) {
        grid->insertRow(grid->rowCount());
        grid->setItem(grid->rowCount() - 1, 0, new QTableWidgetItem(c));
    }
    layout->addWidget(grid);
    auto *insert = new QAction(grid);
    insert->setShortcut(Qt::Key_Insert);
    grid->addAction(insert);
    connect(insert, &QAction::triggered, grid, [grid] {
        grid->insertRow(grid->rowCount());
        grid->setItem(grid->rowCount() - 1, 0, new QTableWidgetItem);
        grid->editItem(grid->item(grid->rowCount() - 1, 0));
    });
    auto *remove = new QAction(grid);
    remove->setShortcut(QKeySequence(QStringLiteral("Ctrl+Del")));
    grid->addAction(remove);
    connect(remove, &QAction::triggered, grid, [grid] {
        if (grid->currentRow() >= 0)
            grid->removeRow(grid->currentRow());
    });
    auto *ok = new QPushButton(QStringLiteral("&Ok"));
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(ok);
    dialog.exec();
    // Rows with no cell item are skipped.
    QStringList items;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0))
            items.append(grid->item(r, 0)->text());
    try {
        m_index.setCategories(items);
    } catch (const std::exception &e) {
        MyMessageDialog(QString::fromUtf8(e.what()), mtError, tcbOk, QStringLiteral("Error"));
    }
    loadCategories();
}

// Writes the viewer's current image back over the document's file. It returns false for PDFs and
// for rows without a file. In a TIFF view only the current page is replaced. Other types are
// written in the format their extension names, and anything that is not PNG or BMP is written as
// JPEG at quality 95. Success clears m_imageChanged.
bool DocumentManagerWindow::SaveImage()
{
    const DocumentRow doc = currentDocument();
    const QString ext = doc.ext().toUpper();
    if (ext == QLatin1String(".PDF") || doc.imageName.isEmpty())
        return false;
    const QString path = m_session.docManFolder + doc.imageName;
    QString error;
    bool ok = false;
    if (m_viewer->shown() == DocumentViewer::Shown::Tiff) {
        // Only the edited page is replaced: the file's other pages stay.
        ok = ReplaceTiffPage(path, m_viewer->currentPage(), m_viewer->currentImage(), &error);
    } else {
        const QByteArray format = ext == QLatin1String(".PNG") ? "png" : ext == QLatin1String(".BMP") ? "bmp" : "jpeg";
        QImageWriter writer(path, format);
        if (format == "jpeg")
            writer.setQuality(95);
        ok = writer.write(m_viewer->currentImage());
        error = writer.errorString();
    }
    if (!ok) {
        MyMessageDialog(QStringLiteral("Unable to save document.\r\r") + error, mtError, tcbOk, QStringLiteral("Error"));
        return false;
    }
    m_imageChanged = false;
    return true;
}

// Saves the fields always, and the image only when it was changed.
void DocumentManagerWindow::saveDocument()
{
    saveFields();
    if (m_imageChanged)
        SaveImage();
    m_progress->setValue(0);
}

// The chosen angle is applied to the full image, not the dialog's preview, and saved straight away
// without asking.
void DocumentManagerWindow::rotateImage()
{
    const QImage image = m_viewer->currentImage();
    if (image.isNull())
        return;
    RotateDialog dialog(image, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_viewer->replaceCurrentImage(RotatedImage(image, dialog.angle()));
    SaveImage();
    m_progress->setValue(0);
}

// Needs a non-empty selection. The crop first replaces the image in the viewer. Answering No
// reloads the document from disk, which discards the crop. After a save, zoom-to-selection and
// crop are disabled.
void DocumentManagerWindow::cropImage()
{
    ImageView *view = m_viewer->imageView();
    const QRect selection = view->selection();
    if (selection.isEmpty())
        return;
    saveFields();
    m_viewer->replaceCurrentImage(m_viewer->currentImage().copy(selection));
    if (MyMessageDialog(QStringLiteral("Save changes?"), mtConfirmation, tcbYes | tcbNo, QStringLiteral("CONFIRMATION")) == mrYes) {
        SaveImage();
        action(QStringLiteral("mnuZoomSelection1"))->setEnabled(false);
        action(QStringLiteral("mnuCrop1"))->setEnabled(false);
    } else {
        LoadSelectedDocument();
    }
}

// Rotates by the negative of the detected skew to straighten the page; a skew of 1.5 degrees is
// turned by -1.5. A non-zero angle always flattens onto white RGB32, unlike RotatedImage. A skew
// of 0 keeps the image unchanged. Answering No reloads the document.
void DocumentManagerWindow::deskewImage()
{
    const QImage image = m_viewer->currentImage();
    if (image.isNull())
        return;
    const double angle = DetectSkew(image);
    QImage straight = image;
    if (angle != 0.0) {
        straight = image.transformed(QTransform().rotate(-angle), Qt::SmoothTransformation);
        QImage flat(straight.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, straight);
        straight = flat;
    }
    m_viewer->replaceCurrentImage(straight);
    if (MyMessageDialog(QStringLiteral("Would you like to save the change?"), mtConfirmation, tcbYes | tcbNo,
                        QStringLiteral("CONFIRMATION")) == mrYes)
        SaveImage();
    else
        LoadSelectedDocument();
}

// Reports an empty viewer instead of putting an empty image on the clipboard.
void DocumentManagerWindow::copyImage()
{
    const QImage image = m_viewer->currentImage();
    if (image.isNull()) {
        MyMessageDialog(QStringLiteral("Can't copy."), mtInformation, tcbOk, QStringLiteral("Information"));
        return;
    }
    QApplication::clipboard()->setImage(image);
}

// Passes every listed row, and passes the current document as the existing TIFF when it is one.
// Combining runs only when the dialog is accepted and something changed, and a newly created
// document is then selected. The selected document is reloaded in every case.
void DocumentManagerWindow::combinePages()
{
    const DocumentRow doc = currentDocument();
    CombineRequest base;
    base.folder = m_session.docManFolder;
    base.accountKey = m_session.accountKey.toLongLong();
    base.accountName = m_session.accountName;
    base.listRows = m_rows;
    const QString ext = doc.ext().toUpper();
    if (ext == QLatin1String(".TIF") || ext == QLatin1String(".TIFF"))
        base.existingTiff = doc.imageName;
    CombineImagesDialog dialog(base, QStringLiteral("Combine Images  [") + m_account.account + QStringLiteral("]"), this);
    if (dialog.exec() == QDialog::Accepted && dialog.modified()) {
        const CombineResult result = CombineDocuments(m_index, dialog.request());
        RefreshGrid();
        if (result.newPk > 0)
            moveToDocument(result.newPk);
    }
    LoadSelectedDocument();
}

// A PDF is rendered page by page at the size of the printable area. TIFF, PNG, JPG and BMP files
// are printed from images. Any other type is opened in the desktop's default program instead of
// being printed.
void DocumentManagerWindow::printDocument()
{
    saveFields();
    const DocumentRow doc = currentDocument();
    const QString ext = doc.ext().toUpper();
    const QString path = m_session.docManFolder + doc.imageName;
    QList<QImage> pages;
    // Declared outside the branches so the loaded PDF stays alive through the print loop.
    QPdfDocument pdf;
    if (ext == QLatin1String(".PDF")) {
        if (pdf.load(path) != QPdfDocument::Error::None)
            return;
    } else if (ext == QLatin1String(".TIF") || ext == QLatin1String(".TIFF")) {
        pages = ReadTiffPages(path);
    } else if (QStringList{".PNG", ".JPG", ".JPEG", ".BMP"}.contains(ext)) {
        pages = {QImage(path)};
    } else {
        openWithDesktop();
        return;
    }
    QPrinter printer;
    printer.setDocName(QStringLiteral("ZQX Document Manager Document"));
    printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.5), QPageLayout::Inch);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print ZQX Document."));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter(&printer);
    const int count = ext == QLatin1String(".PDF") ? pdf.pageCount() : int(pages.size());
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            printer.newPage();
        // The viewport shrinks to the page's aspect ratio inside the printable area, and the
        // window is set to the page's pixel rectangle, so drawing at (0,0) fills the scaled area.
        // For example, a 1000×2000 page on a 600×800 area prints at 400×800. Both are reset
        // afterwards so the next page starts from the full area.
        const QRect area = painter.viewport();
        const QImage page = ext == QLatin1String(".PDF") ? pdf.render(i, area.size()) : pages.at(i);
        const QSize size = page.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.setViewport(area.x(), area.y(), size.width(), size.height());
        painter.setWindow(page.rect());
        painter.drawImage(0, 0, page);
        painter.setViewport(area);
        painter.setWindow(area);
    }
    painter.end();
    // Only PDF and single-image prints write an audit entry; TIFF prints do not. An audit failure
    // is shown as a warning.
    try {
        if (ext == QLatin1String(".PDF"))
            WriteDocManAudit(m_connection, m_session, QStringLiteral("Printed Document"),
                             doc.caption + QStringLiteral(" (PDF) was printed from DocMan."));
        else if (ext != QLatin1String(".TIF") && ext != QLatin1String(".TIFF"))
            WriteDocManAudit(m_connection, m_session, QStringLiteral("Document Printed"),
                             doc.caption + QStringLiteral(" was printed from DocMan."));
    } catch (const std::exception &e) {
        MyMessageDialog(QString::fromUtf8(e.what()), mtWarning, tcbOk, QStringLiteral("Print Error"));
    }
}

// Treats any non-zero result from the launcher as a failure.
void DocumentManagerWindow::openWithDesktop()
{
    const QString path = m_session.docManFolder + currentDocument().imageName;
    if (platform::DesktopLauncher::openFile(path) != 0)
        MyMessageDialog(QStringLiteral("Unable to open the default Windows image viewer. It may not be installed properly, or your version of Windows is too old to have a default image viewer."),
                        mtError, tcbOk, QStringLiteral("Error"));
}

// chooseExportFile is an optional callback. When it is unset or returns an empty name, nothing is
// exported. The message about an existing file does not stop the export. An empty result from
// ExportDocument is treated as a failure.
void DocumentManagerWindow::exportDocument()
{
    const DocumentRow doc = currentDocument();
    if (doc.pk == 0)
        return;
    const QString ext = doc.ext();
    const QString chosen = chooseExportFile
        ? chooseExportFile(ExportFileName(ext), ExportDescription(ext) + QStringLiteral(" (*") + ext + QStringLiteral(")"))
        : QString();
    if (chosen.isEmpty())
        return;
    if (QFileInfo::exists(chosen))
        MyMessageDialog(QStringLiteral("\"") + chosen + QStringLiteral("\" already exists.\r")
                            + QStringLiteral("The word \"copy\" will be added to this exported file name to preserve the existing file."),
                        mtInformation, tcbOk, QStringLiteral("ALERT"));
    if (ExportDocument(m_session.docManFolder + doc.imageName, chosen).isEmpty())
        MyMessageDialog(QStringLiteral("Could not export \"") + QFileInfo(chosen).fileName() + QStringLiteral("\"."),
                        mtError, tcbOk, QStringLiteral("Export Failed"));
}

// A missing attachment is reported, but the mail program still starts. The concerning line is
// built once, from the full name or the entity name when the full name is blank, and kept in
// m_sendText for later sends. A non-empty result from SendThroughEmailProgram is an error message.
void DocumentManagerWindow::sendDocument()
{
    const DocumentRow doc = currentDocument();
    if (doc.pk == 0)
        return;
    const QString attachment = m_session.docManFolder + doc.imageName;
    const bool attached = QFileInfo::exists(attachment);
    if (!attached)
        MyMessageDialog(QStringLiteral("Can't find the attachment, ") + doc.imageName + QStringLiteral("."), mtWarning,
                        tcbOk, QStringLiteral("Attachment Not Found"));
    const QString name = m_account.fullName.trimmed().isEmpty() ? m_account.entityName.trimmed() : m_account.fullName.trimmed();
    if (m_sendText.isEmpty())
        m_sendText = SendConcerningLine(name);
    const QString why = SendThroughEmailProgram(m_session.programDir + QStringLiteral("ZQX_eMail"), paths::userDataDir(),
                                                QString::number(doc.accountKey), QString(),
                                                QStringLiteral("Document attached."), m_sendText, attachment);
    if (!why.isEmpty()) {
        MyMessageDialog(why, mtWarning, tcbOk, QStringLiteral("Send"));
        return;
    }
    // Only a mail that left with its document is recorded as sent.
    if (!attached)
        return;
    try {
        WriteDocManAudit(m_connection, m_session, QStringLiteral("Document sent"),
                         doc.caption + QStringLiteral(" was emailed to ") + name + QStringLiteral(" from DocMan."));
    } catch (const std::exception &e) {
        MyMessageDialog(QString::fromUtf8(e.what()), mtWarning, tcbOk, QStringLiteral("Send"));
    }
}

// For a TIFF, the page count goes into the confirmation question. The viewer is cleared before
// deletion. m_imageChanged is reset so that a later save does not try to write the removed image
// back.
void DocumentManagerWindow::deleteDocument()
{
    const DocumentRow doc = currentDocument();
    if (doc.pk == 0)
        return;
    const QString ext = doc.ext().toUpper();
    const bool tiff = ext == QLatin1String(".TIF") || ext == QLatin1String(".TIFF");
    const int pages = tiff ? TiffPageCount(m_session.docManFolder + doc.imageName) : 0;
    if (MyMessageDialog(DeleteQuestion(tiff, pages, doc.caption), mtConfirmation, tcbYes | tcbNo,
                        QStringLiteral("CONFIRM DELETE")) != mrYes)
        return;
    m_viewer->clearAll();
    const QString why = m_index.deleteDocument(doc.pk, m_session.docManFolder);
    if (!why.isEmpty())
        MyMessageDialog(why, mtError, tcbOk, QStringLiteral("Delete Failed"));
    m_imageChanged = false;
    RefreshGrid();
}

// The tree is cleared first, so a row with key 0 leaves it empty. A wait cursor is shown while the
// properties are read.
void DocumentManagerWindow::ShowDocumentProperties()
{
    m_properties->clear();
    const DocumentRow doc = currentDocument();
    if (doc.pk == 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const auto &[name, value] : DocumentProperties(m_session.docManFolder + doc.imageName))
        m_properties->addTopLevelItem(new QTreeWidgetItem({name, value}));
    QApplication::restoreOverrideCursor();
}

} // namespace zqx::documents::ui
