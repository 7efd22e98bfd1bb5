/*
 * Shows a form read from a file as a modal dialog, with one scrolling, absolutely positioned
 * canvas per page, a top strip of action and page buttons, and a five-panel status bar. create
 * checks the file, turns the optional data module into layout options (saved values, prefill,
 * field font, print scale), reads the form and builds the window, and OpenXfdlForm runs it with
 * exec. The tab bar is hidden, so pages change only through Previous and Next. On first show,
 * certificate fills and insurer letters are applied and the modified flag is cleared. Closing goes
 * through askToSave and then afterClosing, which clears insured data on the module.
 */
#include "FormEditorWindow.h"

#include "forms/CertificateFills.h"
#include "forms/FormFields.h"
#include "forms/FormsDataModule.h"
#include "forms/Prefill.h"
#include "forms/PrefillRecords.h"
#include "forms/SavedForms.h"

#include "core/app/Errors.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QMenu>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QHash>

#include <algorithm>

namespace zqx::forms {

namespace {

// Builds an opaque colour from the item's red, green and blue parts.
QColor toColor(const ItemColor &c)
{
    return QColor(c.red, c.green, c.blue);
}

// The page's scroll box moves one step per wheel notch.
class PageScrollBox : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    // Scrolls by whole notches of 120 angle units: a delta of 240 gives two notches and moves the
    // bar up by two single steps. A delta under 120 divides to zero and does not scroll. The event
    // is accepted either way, so it does not reach the parent.
    void wheelEvent(QWheelEvent *event) override
    {
        QScrollBar *bar = verticalScrollBar();
        const int notches = event->angleDelta().y() / 120;
        if (notches != 0)
            bar->setValue(bar->value() - notches * bar->singleStep());
        event->accept();
    }
};

// Starts from the widget's own font, so the family is kept. A size of zero or less leaves the
// inherited point size, while bold is always set from the item.
void applyFont(QWidget *widget, const FormItem &item)
{
    QFont font = widget->font();
    if (item.fontSize > 0)
        font.setPointSize(item.fontSize);
    font.setBold(item.bold);
    widget->setFont(font);
}

} // namespace

// Builds the navigation strip, the popup menu, one tab per form page and the status bar, then
// wires the buttons and opens on the first page.
FormEditorWindow::FormEditorWindow(const XfdlForm &form, QWidget *parent)
    : QDialog(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("frmDisplayForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *pnlTopNav = new QWidget(this);
    pnlTopNav->setObjectName(QStringLiteral("pnlTopNav"));
    pnlTopNav->setFixedHeight(48);
    QPalette navPalette = pnlTopNav->palette();
    navPalette.setColor(QPalette::Window, QColor(0xD9, 0xF7, 0xFF));
    pnlTopNav->setPalette(navPalette);
    pnlTopNav->setAutoFillBackground(true);
    pnlTopNav->setFocusPolicy(Qt::ClickFocus);
    auto *navigation = new QHBoxLayout(pnlTopNav);
    navigation->setContentsMargins(8, 4, 8, 4);
    btnExit = new QPushButton(QStringLiteral("E&xit"), pnlTopNav);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setToolTip(QStringLiteral("Exit the form editor."));
    btnSave = new QPushButton(QStringLiteral("&Save"), pnlTopNav);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setToolTip(QStringLiteral("Save this form for future use or reference."));
    btnPrint = new QPushButton(QStringLiteral("Pre&view"), pnlTopNav);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setToolTip(QStringLiteral("Preview the form as it prints; print or e-mail it from there."));
    btnPDF = new QPushButton(QStringLiteral("&Export"), pnlTopNav);
    btnPDF->setObjectName(QStringLiteral("btnPDF"));
    btnPDF->setToolTip(QStringLiteral("Save the form as a PDF file."));
    btnDocMan = new QPushButton(QStringLiteral("D&ocMan"), pnlTopNav);
    btnDocMan->setObjectName(QStringLiteral("btnDocMan"));
    btnDocMan->setToolTip(QStringLiteral("File a PDF copy in the account's documents."));
    btnScale = new QPushButton(QStringLiteral("S&cale"), pnlTopNav);
    btnScale->setObjectName(QStringLiteral("btnScale"));
    btnScale->setToolTip(QStringLiteral("Adjust the printed size of the form."));
    btnHelp = new QPushButton(QStringLiteral("?"), pnlTopNav);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setToolTip(QStringLiteral("Print Preview vs Export"));
    // Flat buttons with autoDefault off, so none of them becomes the dialog's default button and
    // pressing Enter does not trigger one.
    for (QPushButton *b : {btnExit, btnSave, btnPrint, btnPDF, btnDocMan, btnScale, btnHelp}) {
        b->setFlat(true);
        b->setAutoDefault(false);
        navigation->addWidget(b);
    }
    lblPrior = new QPushButton(QStringLiteral("<< &Previous"), pnlTopNav);
    lblPrior->setObjectName(QStringLiteral("lblPrior"));
    lblPrior->setFlat(true);
    lblPrior->setAutoDefault(false);
    lblPrior->setCursor(Qt::PointingHandCursor);
    lblNext = new QPushButton(QStringLiteral("&Next >>"), pnlTopNav);
    lblNext->setObjectName(QStringLiteral("lblNext"));
    lblNext->setFlat(true);
    lblNext->setAutoDefault(false);
    lblNext->setCursor(Qt::PointingHandCursor);
    navigation->addStretch();
    navigation->addWidget(lblPrior);
    navigation->addWidget(lblNext);
    layout->addWidget(pnlTopNav);
    // Lets eventFilter catch a Ctrl+double-click on the strip.
    pnlTopNav->installEventFilter(this);

    mnuFormPopup = new QMenu(this);
    mnuFormPopup->setObjectName(QStringLiteral("mnuFormPopup"));
    QAction *undo = mnuFormPopup->addAction(QStringLiteral("&Undo"));
    undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    mnuFormPopup->addSeparator();
    mnuFormPopup->addAction(QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")), this,
                            [this] { Cut1Click(); });
    mnuFormPopup->addAction(QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")), this,
                            [this] { Copy1Click(); });
    mnuFormPopup->addAction(QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")), this,
                            [this] { Paste1Click(); });

    pgcDoc = new QTabWidget(this);
    pgcDoc->setObjectName(QStringLiteral("pgcDoc"));
    layout->addWidget(pgcDoc, 1);
    // Tabs follow the order of pages in the form, and each tab is the scroll box built by
    // buildPage.
    for (const FormPage &page : m_form.pages)
        pgcDoc->addTab(buildPage(page), page.caption);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    // Panel roles: 0 title, 1 version, 2 page position, 3 modified marker, 4 policy or insured
    // source.
    const int widths[] = {150, 80, 120, 25, 50};
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(StatusBar);
        panel->setMinimumWidth(widths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        if (i == 2 || i == 3)
            panel->setAlignment(Qt::AlignCenter);
        // Only the last panel has a stretch factor, so it takes up the remaining width.
        StatusBar->addWidget(panel, i == 4 ? 1 : 0);
        panels << panel;
    }
    layout->addWidget(StatusBar);
    panels.at(0)->setText(m_form.statusTitle());
    panels.at(1)->setText(m_form.statusVersion());

    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
    connect(btnSave, &QPushButton::clicked, this, [this] {
        // The override cursor is restored after SaveForm returns, including when a message dialog
        // was shown.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SaveForm();
        QApplication::restoreOverrideCursor();
        btnSave->parentWidget()->setFocus();
    });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(OutputPreview); });
    connect(btnPDF, &QPushButton::clicked, this, [this] { btnPrintClick(OutputPdf); });
    connect(btnDocMan, &QPushButton::clicked, this, [this] { btnPrintClick(OutputDocMan); });
    connect(btnScale, &QPushButton::clicked, this, [this] { btnScaleClick(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    // showPage ignores an index outside the page range, so Next on the last page and Previous on
    // the first do nothing.
    connect(lblNext, &QPushButton::clicked, this, [this] { showPage(pgcDoc->currentIndex() + 1); });
    connect(lblPrior, &QPushButton::clicked, this, [this] { showPage(pgcDoc->currentIndex() - 1); });

    Landscape = m_form.landscape;
    FormModified = false;
    // The width is never below 820 pixels, whatever the form asks for.
    resize(std::max(m_form.minimumWindowWidth, 820), 900);
    ShowFirstPage();
    UpdatePageNavigation();
}

// Places every item at its stored coordinates on a canvas inside a scroll box. It tracks the right
// and bottom extent so the canvas can be given a minimum size, and it collects items that have a
// tab position to chain focus in that order.
QWidget *FormEditorWindow::buildPage(const FormPage &page)
{
    auto *scroll = new PageScrollBox;
    scroll->setObjectName(page.objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *canvas = new QWidget;
    canvas->setObjectName(page.objectName + QStringLiteral("Box"));
    QPalette palette = canvas->palette();
    // Pages without a colour are white.
    palette.setColor(QPalette::Window, page.color ? toColor(*page.color) : QColor(Qt::white));
    canvas->setPalette(palette);
    canvas->setAutoFillBackground(true);

    int right = 0;
    int bottom = 0;
    QList<QPair<int, QWidget *>> chain;
    // Labels are collected here and lowered after all items exist, so fields that overlap them
    // stay on top.
    QList<QWidget *> behind;
    for (const FormItem &item : page.items) {
        QWidget *widget = nullptr;
        switch (item.kind) {
        case FormItemKind::TextField:
            widget = buildTextField(item, canvas);
            break;
        case FormItemKind::CheckBox:
            widget = buildCheckBox(item, canvas);
            break;
        case FormItemKind::Label: {
            auto *label = new QLabel(item.text, canvas);
            // A translucent background lets the page colour and any lines show through the label.
            label->setAttribute(Qt::WA_TranslucentBackground);
            label->setWordWrap(item.wordWrap);
            Qt::Alignment align = Qt::AlignTop;
            align |= item.justify == LabelJustify::Right    ? Qt::AlignRight
                     : item.justify == LabelJustify::Center ? Qt::AlignHCenter
                                                            : Qt::AlignLeft;
            label->setAlignment(align);
            widget = label;
            behind << label;
            break;
        }
        case FormItemKind::Line: {
            auto *frame = new QFrame(canvas);
            frame->setFrameShape(QFrame::Box);
            frame->setLineWidth(1);
            widget = frame;
            break;
        }
        case FormItemKind::Logo: {
            auto *logo = new QLabel(canvas);
            logo->setAlignment(Qt::AlignCenter);
            // A missing picture shows a boxed placeholder text in place of an empty label.
            if (item.pictureMissing) {
                logo->setText(QStringLiteral("(logo missing)"));
                logo->setFrameShape(QFrame::Box);
            } else {
                logo->setPixmap(QPixmap(item.pictureFile));
            }
            widget = logo;
            break;
        }
        }
        // The object name is what SaveForm stores as the field name, so unnamed items are saved
        // under an empty name.
        if (!item.name.isEmpty())
            widget->setObjectName(item.name);
        // Lines and logos keep the default font because they draw no item text.
        if (item.kind != FormItemKind::Line && item.kind != FormItemKind::Logo)
            applyFont(widget, item);
        int height = item.height;
        int top = item.top;
        // A non-wrapping label is one line of its own font high, whatever height the item gives.
        if (item.kind == FormItemKind::Label && !item.wordWrap)
            height = widget->fontMetrics().height();
        // With styled fields, a text field is made taller and moved up by the border amounts for a
        // width of 1, and bottom uses this adjusted geometry.
        if (item.kind == FormItemKind::TextField && m_form.styledFields) {
            height += borderlessGrowth(1);
            top -= borderlessLift(1);
        }
        widget->setGeometry(item.left, top, item.width, height);
        if (!item.hint.isEmpty())
            widget->setToolTip(item.hint);
        widget->setVisible(item.visible);
        // A negative tab position keeps the widget out of the focus chain set below.
        if (item.tabPosition >= 0)
            chain.append({item.tabPosition, widget});
        right = std::max(right, item.left + item.width);
        bottom = std::max(bottom, top + height);
    }
    for (QWidget *label : behind)
        label->lower();
    // Sorts by tab position, for example 3, 1, 2 becomes 1, 2, 3, and each widget is then linked
    // to the next. std::sort is not stable, so two equal positions may come out in either order.
    std::sort(chain.begin(), chain.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1).second, chain.at(i).second);
    // Adds 20 pixels past the furthest item on each axis.
    canvas->setMinimumSize(right + 20, bottom + 20);
    scroll->setWidget(canvas);
    // The canvas stretches to fill the viewport but never shrinks below its minimum, so scroll
    // bars appear once the window is smaller.
    scroll->setWidgetResizable(true);
    return scroll;
}

void FormEditorWindow::ShowFirstPage()
{
    // With the tab bar hidden, the navigation buttons are the only way to change pages. A form
    // with no pages keeps index -1.
    pgcDoc->tabBar()->hide();
    if (pgcDoc->count() > 0)
        pgcDoc->setCurrentIndex(0);
}

void FormEditorWindow::showPage(int index)
{
    if (index < 0 || index >= pgcDoc->count())
        return;
    pgcDoc->setCurrentIndex(index);
    UpdatePageNavigation();
}

// With 3 pages and page 0 active, Next shows, Previous hides and panel 2 reads "Page 1 of 3". With
// no pages both hide and it reads "Page 0 of 0".
void FormEditorWindow::UpdatePageNavigation()
{
    const int count = pgcDoc->count();
    const int active = pgcDoc->currentIndex();
    lblNext->setVisible(count > 0 && active < count - 1);
    lblPrior->setVisible(count > 0 && active > 0);
    panels.at(2)->setText(QStringLiteral("Page %1 of %2").arg(active + 1).arg(count));
}

// Returns null after showing an error when the path is empty, is not a file, or reading the form
// throws a std::exception. Otherwise it returns a window that has not yet been shown.
std::unique_ptr<FormEditorWindow> FormEditorWindow::create(const OpenRequest &request, QWidget *parent)
{
    if (request.filePath.isEmpty() || !QFileInfo(request.filePath).isFile()) {
        MyMessageDialog(missingFormFileText(), mtError, tcbOk, QStringLiteral("ERROR"));
        return nullptr;
    }
    try {
        QString insuredSource;
        // The insured source text is only fetched for a blank form, not for one reopened from
        // saved values.
        if (request.dataModule && request.savedFormId <= 0)
            insuredSource = request.dataModule->ApplyInsuredSource(request.layout.formNumber);
        XfdlLayoutOptions layout = request.layout;
        FormsDataModule *dm = request.dataModule;
        if (dm) {
            layout.fieldRules = true;
            layout.policyTable = dm->PolicyTable;
            layout.fieldFontName = dm->AcordFontName;
            bool sized = false;
            // The module's font size is used only when it parses as a positive integer: "12" is
            // taken, while "0" or "abc" leaves the layout's own size.
            const int size = dm->AcordFontSize.toInt(&sized);
            if (sized && size > 0)
                layout.fieldFontSize = size;
            // The layout keeps a pointer to the module's zip, so the module must outlive
            // readXfdlForm.
            layout.insuredZip = &dm->InsuredZip;
            if (request.savedFormId > 0) {
                const qint64 id = request.savedFormId;
                // Both lookups capture the module pointer and the saved form id by value, so they
                // read that saved form's values while fields are built.
                layout.savedText = [dm, id](const QString &name) -> std::optional<QString> {
                    return GetSavedTextValue(*dm, id, name);
                };
                layout.savedCheck = [dm, id](const QString &name) { return GetSavedCheckValue(*dm, id, name); };
            }
        }
        // A blank form opened for the launched policy is prefilled: the
        // policy is loaded once, then each field is offered to the map.
        std::shared_ptr<FormPrefill> prefill;
        // A shared pointer keeps the prefill object alive inside every copy of the lambda below.
        if (dm && request.savedFormId <= 0 && dm->LaunchedFromMain && !dm->SavedFormsTabActive) {
            LoadPolicyRecords(*dm);
            prefill = std::make_shared<FormPrefill>(*dm, request.layout.formNumber);
            layout.prefill = [prefill](FormItem &item) {
                try {
                    prefill->PrefillField(item);
                } catch (const std::exception &) {
                    // A field whose value could not be read keeps what it had.
                }
            };
        }
        // Each form is built with the scale stored now, not the one of the
        // form opened before.
        if (request.readPrintScale)
            layout.printScale = printScaleSetting();
        // Any std::exception from reading the file is caught below and reported, and no window is
        // built.
        const XfdlForm form = readXfdlForm(request.filePath, layout);
        auto window = std::make_unique<FormEditorWindow>(form, parent);
        window->setWindowTitle(formWindowCaption(request.filePath, request.openFormName));
        // The document name comes from the file-based caption, which showEvent later replaces with
        // "Form Editor".
        window->m_documentName = formDocumentName(window->windowTitle());
        // Panel 4 starts with the insured source text. showEvent overwrites it when the policy
        // table has a known text.
        window->panels.at(4)->setText(insuredSource);
        window->m_dm = dm;
        window->m_filePath = request.filePath;
        window->m_openFormName = request.openFormName;
        window->m_formNumber = request.layout.formNumber.trimmed();
        // The policy table comes from the module when there is one, and otherwise from the
        // request's layout.
        window->m_policyTable = layout.policyTable;
        return window;
    } catch (const std::exception &e) {
        MyMessageDialog(formBuildErrorText(QString::fromUtf8(e.what())), mtError, tcbOk);
        return nullptr;
    }
}

// An unknown or empty table name gives an empty string, so showEvent leaves panel 4 as it was.
QString FormEditorWindow::policySourceText(const QString &policyTable)
{
    static const QHash<QString, QString> texts = {
        {"DETA", "Using Auto Policy data."},        {"DETB", "Using Boat Policy data."},
        {"DETC", "Using Commercial Policy data."},  {"DETEQ", "Using Earthquake Policy data."},
        {"DETF", "Using Fire Policy data."},        {"DETFLD", "Using Flood Policy data."},
        {"DETHLTH", "Using Health Policy data."},   {"DETL", "Using Life Policy data."},
        {"DETS", "Using Surplus Policy data."},     {"DETI", "Using Financial data"},
        {"DETU", "Using Umbrella Policy data."},    {"DETW", "Using Worker's Compensation Policy data."}};
    return texts.value(policyTable);
}

// Runs on every show. Fills, the page title reset, the print scale read and the caution each
// follow their own once-only or every-time rule.
void FormEditorWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QString source = policySourceText(m_policyTable);
    if (!source.isEmpty())
        panels.at(4)->setText(source);
    if (!m_shown) {
        m_shown = true;
        if (m_dm) {
            // Fills are the form's opening values, not the user's changes.
            for (const FieldFill &fill : CertificateFills(*m_dm, m_formNumber))
                UpdateFieldByName(fill.name, fill.value);
            if (!m_dm->SavedFormsTabActive)
                ApplyInsurerLetters();
            // Whatever the fills and insurer letters changed is treated as unchanged, so closing
            // right away does not ask to save.
            SetFormModified(false);
        }
    }
    // The title is reset on each show, after create's caption was used for the document name.
    setWindowTitle(QStringLiteral("Form Editor"));
    ReadPrintScaleSettings();
    btnExit->parentWidget()->setFocus();
    // The caution is considered at most once per window and only when a data module is present.
    if (!m_cautionShown && m_dm) {
        m_cautionShown = true;
        QVariant setting;
        GetRegistryData(rrUser, QStringLiteral("Run-Time Options"), QStringLiteral("ACORD ShowForm80Caution"), setting);
        if (showsFireFormCaution(m_policyTable, m_formNumber, setting.toString())) {
            MessageRequest caution;
            caution.caption = QStringLiteral("CHECK ENTRIES");
            caution.text = fireFormCautionText();
            caution.icon = MessageIcon::Warning;
            caution.verificationText = QStringLiteral("Do not show this message again.");
            // Stays false when no message service exists, so nothing is written then.
            bool notAgain = false;
            caution.onVerificationClicked = [&notAgain](bool checked) { notAgain = checked; };
            if (MessageService *service = messageService())
                service->ShowTaskDialog(caution);
            if (notAgain) {
                try {
                    // Writing "NO" to this user setting is what showsFireFormCaution reads on
                    // later windows.
                    SetRegistryData(rrUser, QStringLiteral("Run-Time Options"), QStringLiteral("ACORD ShowForm80Caution"),
                                    QStringLiteral("NO"), rdString);
                } catch (const std::exception &) {
                    // Not written: the caution comes again next time.
                }
            }
        }
    }
}

// A Ctrl+double-click on the navigation strip shows the process's arguments, without the program
// path. The event is consumed there, and any other event goes to QDialog.
bool FormEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->objectName() == QLatin1String("pnlTopNav") && event->type() == QEvent::MouseButtonDblClick
        && (QApplication::keyboardModifiers() & Qt::ControlModifier)) {
        MyMessageDialog(commandLineText(QApplication::arguments().mid(1)), mtInformation, tcbOk);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Joins the arguments with CRLF: ["-a", "-b"] gives a heading line, then "-a" and "-b" on their
// own lines.
QString FormEditorWindow::commandLineText(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return QStringLiteral("No command-line parameters");
    return QStringLiteral("Command-line parameters:\r\n") + arguments.join(QStringLiteral("\r\n"));
}

void FormEditorWindow::SetFormModified(bool modified)
{
    // Repeated calls with the same value do not touch the status panel.
    if (modified == FormModified)
        return;
    FormModified = modified;
    panels.at(3)->setText(modified ? QStringLiteral("*") : QStringLiteral(" "));
}

// Collects every field in the order fieldsInOrder gives and saves them through the data module,
// then clears the modified flag. It returns false when there is no module or the save fails.
bool FormEditorWindow::SaveForm()
{
    if (!m_dm)
        return false;
    QList<FormFieldValue> values;
    for (QWidget *field : fieldsInOrder()) {
        FormFieldValue v;
        v.name = field->objectName();
        // Check boxes store their checked state and plain text edits store their text. Any other
        // widget type is stored with its name only.
        if (auto *box = qobject_cast<QCheckBox *>(field)) {
            v.isCheckBox = true;
            v.checked = box->isChecked();
        } else if (auto *edit = qobject_cast<QPlainTextEdit *>(field)) {
            v.text = edit->toPlainText();
        }
        values << v;
    }
    FormHeaderInfo header;
    header.fileName = QFileInfo(m_filePath).fileName();
    header.title = m_form.title;
    header.version = m_form.version;
    QString error;
    if (!SaveFormValues(*m_dm, header, values, error)) {
        // Nothing was written; the form stays marked as changed.
        MyMessageDialog(QStringLiteral("The form was not saved.\r\r") + error, mtError, tcbOk,
                        QStringLiteral("FAILED"));
        return false;
    }
    SetFormModified(false);
    // Refreshes the saved forms list only while that tab is active, so it shows the new entry.
    if (m_dm->SavedFormsTabActive)
        m_dm->RefreshSavedForms();
    MyMessageDialog(formSavedText(m_dm->SelectedFormNumber, m_dm->OpenFormName), mtInformation, tcbOk,
                    QStringLiteral("Confirmation"));
    return true;
}

// Returns true when the window may close: nothing changed, Yes (after SaveForm) or No. Cancel, or
// any other answer, returns false and keeps the form open.
bool FormEditorWindow::askToSave()
{
    if (!FormModified)
        return true;
    const int answer = MyMessageDialog(QStringLiteral("Save changes?\r\rCancel = keep form open."), mtConfirmation,
                                       tcbYes | tcbNo | tcbCancel, m_form.title);
    if (answer == mrYes) {
        // A save that fails has shown why; the form closes all the same.
        SaveForm();
        return true;
    }
    return answer == mrNo;
}

void FormEditorWindow::afterClosing()
{
    // m_closed makes the cleanup run once, even when both reject and closeEvent reach it.
    if (m_closed)
        return;
    m_closed = true;
    if (!m_dm)
        return;
    // Clears the insured fields on the module so the next form opened does not start with this
    // one's insured data.
    m_dm->InsuredName.clear();
    m_dm->InsuredAddress1.clear();
    m_dm->InsuredAddress2.clear();
    m_dm->InsuredCity.clear();
    m_dm->InsuredState.clear();
    m_dm->InsuredZip.clear();
    // The reminder is built from the counts before they are reset below, so this order must stay.
    const QString reminder =
        rowsLeftOverReminder(m_formNumber, m_dm->VehicleCount, m_dm->DriverCount, m_dm->LocationCount);
    if (!reminder.isEmpty())
        MyMessageDialog(reminder, mtInformation, tcbOk, QStringLiteral("Information"));
    m_dm->VehicleCount = 0;
    m_dm->DriverCount = 0;
}

void FormEditorWindow::closeEvent(QCloseEvent *event)
{
    // m_closing, set by reject after its own question, makes a following close skip askToSave.
    if (m_closing || askToSave()) {
        afterClosing();
        event->accept();
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
}

// Escape and other rejects ask the same question as closing the window, and Cancel leaves the
// dialog open.
void FormEditorWindow::reject()
{
    if (!askToSave())
        return;
    m_closing = true;
    afterClosing();
    QDialog::reject();
}

void FormEditorWindow::OpenXfdlForm(const OpenRequest &request, QWidget *parent)
{
    // A null result means create has already shown the error. The unique pointer deletes the
    // window once exec returns.
    if (auto window = create(request, parent))
        window->exec();
}

} // namespace zqx::forms
