// The form editor's output: preview, PDF export, e-mail and the copy filed
// in the document manager, with the print-scale settings.
#include "FormEditorWindow.h"
#include "PickDialogs.h"

#include "forms/FormOutput.h"
#include "forms/FormsDataModule.h"

#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "documents/DocumentOutput.h"
#include "platform/DesktopLauncher.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QToolBar>

#include <cmath>

namespace zqx::forms {

namespace {

// Registry section that holds every setting this file reads or writes.
const QString RunTimeOptions = QStringLiteral("Run-Time Options");

// Used by both the PDF writer and the preview printer, so the two get the same paper and margins.
QPageLayout paperLayout(bool landscape)
{
    // Letter paper with the report's margins (top, left and right a quarter
    // inch, bottom 0.3 inch).
    return QPageLayout(QPageSize(QPageSize::Letter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(6.35, 6.35, 6.35, 7.62), QPageLayout::Millimeter);
}

// Only letters, digits and "_" of the user code name the export folder.
QString safeUserCode(const QString &code)
{
    // Example: "j.doe-2" gives "jdoe2"; a code with no letters, digits or underscores gives
    // "User".
    QString safe;
    for (const QChar c : code)
        if (c.isLetterOrNumber() || c == QLatin1Char('_'))
            safe += c;
    return safe.isEmpty() ? QStringLiteral("User") : safe;
}

} // namespace

// A missing or non-integer micro value gives 0. A missing scale index is read as 1, and a stored
// value that is not an integer is passed as -1; PrintScaleForIndex also receives the current
// EmfScaleFactor.
void FormEditorWindow::ReadPrintScaleSettings()
{
    QVariant micro;
    GetRegistryData(rrUser, RunTimeOptions, QStringLiteral("EMF Micro Scale Factor"), micro);
    bool ok = false;
    const int hundredths = micro.toInt(&ok);
    EmfMicroScaleFactor = ok ? hundredths : 0;
    QVariant index;
    GetRegistryData(rrUser, RunTimeOptions, QStringLiteral("EMF Scale Factor"), index);
    const int chosen = index.isValid() ? index.toInt(&ok) : 1;
    EmfScaleFactor = PrintScaleForIndex(index.isValid() && !ok ? -1 : chosen, EmfScaleFactor);
}

void FormEditorWindow::shiftGenderFields(int dx)
{
    // Tries DrvGenderCdA to DrvGenderCdZ, 26 names; names with no field are skipped, and the move
    // is horizontal only.
    for (char c = 'A'; c <= 'Z'; ++c)
        UpdateFieldPositionByName(QStringLiteral("DrvGenderCd") + QLatin1Char(c), dx, 0);
}

// Renders each tab onto its own page of the device, showing page progress in status panel 4, then
// restores the tab that was showing, clears the panel and recolours the fields.
void FormEditorWindow::paintPages(QPainter &painter, QPagedPaintDevice &device)
{
    // Printing shows every field on white; the colours come back after.
    for (QWidget *field : fieldsInOrder())
        if (auto *edit = qobject_cast<QPlainTextEdit *>(field)) {
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, Qt::white);
            edit->setPalette(palette);
        }
    const int previous = pgcDoc->currentIndex();
    const OutputPage geometry = OutputPageGeometry(Landscape, EmfMicroScaleFactor);
    const QSize drawing = PageDrawingSize(Landscape, m_formNumber, EmfScaleFactor);
    const double dpi = device.logicalDpiX();
    for (int i = 0; i < pgcDoc->count(); ++i) {
        panels.at(4)->setText(CreatingPageText(i + 1));
        // Each tab is made current before it is rendered.
        pgcDoc->setCurrentIndex(i);
        auto *scroll = qobject_cast<QScrollArea *>(pgcDoc->widget(i));
        QWidget *canvas = scroll ? scroll->widget() : pgcDoc->widget(i);
        if (i > 0)
            device.newPage();
        // Width uses the horizontal DPI and height the vertical one. Example: a page 11 inches
        // wide at 300 DPI is 3300 device pixels; with a drawing 1100 wide, the scale is 3.
        const QRectF target(0, 0, geometry.widthInches * dpi, geometry.heightInches * device.logicalDpiY());
        painter.save();
        // The page is drawn at its drawing size and stretched into its
        // place on the paper.
        painter.scale(target.width() / drawing.width(), target.height() / drawing.height());
        // Only the drawing-size area from the canvas's top-left corner is drawn, children
        // included, without the canvas's own background.
        canvas->render(&painter, QPoint(0, 0), QRegion(0, 0, drawing.width(), drawing.height()),
                       QWidget::DrawChildren);
        painter.restore();
    }
    pgcDoc->setCurrentIndex(previous);
    panels.at(4)->clear();
    UpdateFieldColor();
}

// The writer lives in an inner scope so it is destroyed, finishing the file, before the size
// check; a file of zero bytes, or none, counts as not written.
bool FormEditorWindow::ExportPdf(const QString &path)
{
    {
        QPdfWriter writer(path);
        writer.setPageLayout(paperLayout(Landscape));
        // At 300 DPI, paintPages scales each page to 300 device pixels per inch.
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("ZQX ACORD form program"));
        if (m_dm) {
            const PdfProperties properties = DocManCopyProperties(*m_dm, m_formNumber, m_openFormName);
            writer.setTitle(properties.title);
            // The writer keeps a creator, not an author: the producer goes there.
            writer.setCreator(properties.author);
        }
        QPainter painter;
        // If painting cannot start on the file, false is returned at once.
        if (!painter.begin(&writer))
            return false;
        paintPages(painter, writer);
        painter.end();
    }
    return QFileInfo(path).size() > 0;
}

// The order matters: first page, gender fields 10 left, output, fields 10 right again, then
// colours restored and focus moved off the fields.
void FormEditorWindow::btnPrintClick(int kind)
{
    showPage(0);
    shiftGenderFields(-10);
    OutputKind = kind;
    ProduceOutput(kind);
    shiftGenderFields(10);
    UpdateFieldColor();
    btnExit->parentWidget()->setFocus();
}

void FormEditorWindow::ProduceOutput(int kind)
{
    try {
        if (kind == OutputPreview) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPageLayout(paperLayout(Landscape));
            printer.setDocName(m_documentName);
            QPrintPreviewDialog preview(&printer, this);
            preview.setWindowState(Qt::WindowMaximized);
            // The preview asks for its pages again whenever it redraws, and each time they are
            // painted afresh.
            connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) {
                QPainter painter(p);
                paintPages(painter, *p);
            });
            // The E-mail action goes on the preview's first toolbar found and runs mail output
            // while the preview stays open.
            if (QToolBar *bar = preview.findChild<QToolBar *>()) {
                QAction *mail = bar->addAction(QStringLiteral("E-mail"));
                mail->setObjectName(QStringLiteral("actEmailForm"));
                connect(mail, &QAction::triggered, &preview, [this] { ProduceOutput(OutputMail); });
            }
            PrintingDone = false;
            // The preview closes with Accepted once it has printed.
            PrintingDone = preview.exec() == QDialog::Accepted;
            if (PrintingDone)
                afterPrintedPreview();
            return;
        }
        if (kind == OutputPdf || kind == OutputMail) {
            QString folder;
            if (m_dm) {
                // With a data module the folder is ProgramDir, the filtered user code and
                // "_Forms/", created if missing; without one the dialog starts from the bare file
                // name.
                folder = m_dm->ProgramDir + safeUserCode(m_dm->UserCode) + QStringLiteral("_Forms/");
                QDir().mkpath(folder);
            }
            const QString fileName = QStringLiteral("AcordForm_") + m_formNumber + QStringLiteral(".PDF");
            QString path;
            // When chooseExportPath is set it replaces the save dialog, and its path is used as
            // returned, with no extension added.
            if (chooseExportPath) {
                path = chooseExportPath(folder, fileName);
            } else {
                path = QFileDialog::getSaveFileName(this, QStringLiteral("Select PDF Location"), folder + fileName,
                                                    QStringLiteral("Adobe Acrobat File (*.PDF);;All Files (*)"));
                // An extension is added only when none was typed: "form" becomes "form.PDF".
                if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
                    path += QStringLiteral(".PDF");
            }
            if (path.isEmpty())
                return;
            const bool written = ExportPdf(path);
            if (kind == OutputPdf) {
                if (written)
                    MyMessageDialog(QStringLiteral("A PDF file was created in : \r") + path, mtInformation, tcbOk,
                                    QStringLiteral("SAVED"));
                else
                    MyMessageDialog(QStringLiteral("PDF file was not saved."), mtInformation, tcbOk,
                                    QStringLiteral("FAILED"));
                return;
            }
            if (!written) {
                MyMessageDialog(QStringLiteral("PDF file was not saved."), mtInformation, tcbOk, QStringLiteral("FAILED"));
                return;
            }
            // The companion mailer is used when the data module asks for it or the ZQXCloud
            // environment variable is "1"; otherwise the desktop mail client composes the message.
            // A non-empty result from the mailer is shown as an error.
            const bool companion = m_dm && (m_dm->UseCompanionMailer || qEnvironmentVariable("ZQXCloud") == QLatin1String("1"));
            if (companion) {
                const QString why = documents::SendThroughEmailProgram(
                    m_dm->ProgramDir + QStringLiteral("ZQX_eMail"), m_dm->ProgramDir, m_dm->AccountKey, QString(),
                    formMailSubject(), formMailBody(), path);
                if (!why.isEmpty())
                    MyMessageDialog(why, mtError, tcbOk, QStringLiteral("ERROR"));
            } else {
                platform::MailMessage message;
                message.subject = formMailSubject();
                message.body = formMailBody();
                message.attachment = path;
                platform::DesktopLauncher::composeMail(message);
            }
            return;
        }
        if (kind == OutputDocMan && m_dm) {
            QVariant hide;
            GetRegistryData(rrUser, RunTimeOptions, QStringLiteral("HideDocManWarning"), hide);
            // Any stored value other than "YES", in any case, shows the reminder.
            if (hide.toString().toUpper() != QLatin1String("YES")) {
                MessageRequest ask;
                ask.caption = QStringLiteral("Warning/Reminder");
                ask.text = QStringLiteral("This makes a copy in Document Manager. It does NOT save \ryour work. It only "
                                          "makes a copy. \r\rContinue?");
                ask.icon = MessageIcon::Question;
                ask.buttons = tcbYes | tcbNo;
                ask.verificationText = QStringLiteral("Don't show this again.");
                bool notAgain = false;
                // The callback records the "Don't show this again" tick while the dialog is open.
                ask.onVerificationClicked = [&notAgain](bool checked) { notAgain = checked; };
                MessageService *service = messageService();
                // With no message service the answer counts as No, and the reminder setting is
                // still saved.
                const int answer = service ? service->ShowTaskDialog(ask) : mrNo;
                try {
                    SetRegistryData(rrUser, RunTimeOptions, QStringLiteral("HideDocManWarning"),
                                    notAgain ? QStringLiteral("YES") : QStringLiteral("NO"), rdString);
                } catch (const std::exception &) {
                    // Not kept: the reminder comes again next time.
                }
                if (notAgain)
                    MyMessageDialog(QStringLiteral("Reminders have been turned off. You can resume them in the ACORD "
                                                   "Form's Edit menu."),
                                    mtInformation, tcbOk, QStringLiteral("Information"));
                if (answer != mrYes)
                    return;
            }
            DocManCopy copy;
            copy.formNumber = m_formNumber;
            copy.formName = m_openFormName;
            // FileDocManCopy is given ExportPdf to write the copy's PDF at a path it chooses.
            const QString error = FileDocManCopy(*m_dm, copy, [this](const QString &path) { return ExportPdf(path); });
            if (error.isEmpty())
                MyMessageDialog(copyMadeText(m_formNumber), mtInformation, tcbOk, QStringLiteral("COPY MADE"));
            else
                MyMessageDialog(error, mtError, tcbOk, QStringLiteral("Error"));
        }
    } catch (const std::exception &e) {
        // Output that failed says so instead of passing for done.
        MyMessageDialog(QString::fromUtf8(e.what()), mtError, tcbOk, QStringLiteral("Error"));
    }
}

void FormEditorWindow::afterPrintedPreview()
{
    if (!m_dm)
        return;
    // The audit entry at the end is written whatever the answer; the status text appears only when
    // logging reports success.
    const int answer = MyMessageDialog(QStringLiteral("Do you want to log this in the Activity Log?"), mtConfirmation,
                                       tcbYes | tcbNo, QStringLiteral("CONFIRMATION"));
    if (answer == mrYes) {
        Dataset account(m_dm->connectionName());
        account.setSql(QStringLiteral("SELECT ENTITYNAME, FIRSTNAME, LASTNAME FROM HOUSEHOLD WHERE PK_ID = :KEY"));
        account.setParam(QStringLiteral("KEY"), m_dm->AccountKey.trimmed().toLongLong());
        account.open();
        if (LogFormPrinted(*m_dm, account.field(QStringLiteral("ENTITYNAME")).asString(),
                           account.field(QStringLiteral("FIRSTNAME")).asString(),
                           account.field(QStringLiteral("LASTNAME")).asString()))
            panels.at(4)->setText(QStringLiteral("Print event was logged."));
    }
    LogFormPrintedAudit(*m_dm);
}

void FormEditorWindow::btnScaleClick()
{
    FontScaleSelectorDialog dialog(this);
    // The slider shows the fine adjustment multiplied by 100 and rounded.
    dialog.tbFine->setValue(int(std::lround(EmfMicroScaleFactor * 100)));
    // Only scale choices 0 to 4 are taken; any other result leaves both factors as they were.
    if (dialog.exec() == QDialog::Accepted && dialog.itemIndex() >= 0 && dialog.itemIndex() <= 4) {
        // The new factors take effect for this run even when saving them to the registry fails.
        EmfScaleFactor = PrintScaleForIndex(dialog.itemIndex(), EmfScaleFactor);
        EmfMicroScaleFactor = dialog.fineAdjustment();
        try {
            SetRegistryData(rrUser, RunTimeOptions, QStringLiteral("EMF Scale Factor"), dialog.itemIndex(), rdInteger);
            SetRegistryData(rrUser, RunTimeOptions, QStringLiteral("EMF Micro Scale Factor"),
                            int(std::lround(EmfMicroScaleFactor)), rdInteger);
        } catch (const std::exception &) {
            // Used for this run all the same.
        }
    }
    btnExit->parentWidget()->setFocus();
}

void FormEditorWindow::btnHelpClick()
{
    MyMessageDialog(
        QStringLiteral("Print Preview displays the document as your printer would create it. From the preview screen, "
                       "you can print or eMail the document.\r\r"
                       "The Export button bypasses the preview screen, and automatically sets the Printer Dialog to "
                       "\"Print To File\" and set the path to a sub-folder with your User ID (i.e. C:\\ZQX3\\<UserID>).\r\r"
                       "The combination of these buttons lets you easily email multiple documents at the same time. "
                       "Let's say you need to send a 127 and a 129. First, export the 127. Then, use the Print Preview "
                       "screen click the eMail button for the 129. Once the email client opens, attach the saved 127. "
                       "Your eMail will have both documents attached.\r\r"
                       "The blue slider at the top makes minor adjustment to fit the form to the page. This may be "
                       "necessary because of variations in computer video cards, monitors, operating systems, or "
                       "Windows Font generators."),
        mtInformation, tcbOk, QStringLiteral("Print Preview vs Export"));
}

} // namespace zqx::forms
