/*
 * Builds the document manager's modal dialogs and two image helpers: a drop panel that turns
 * dropped local files into a filesDropped signal, a scan settings dialog, a link picker, a
 * category-or-link filter, a general row picker, a rotation preview and a two-list editor for
 * combining images into TIFF pages. Each dialog only gathers choices. The caller runs exec() and
 * then reads the result through request(), choice(), code(), query(), chosen() or angle().
 * ScanDialog keeps its last choices as integer indexes in the user options section through
 * storedIndex() and store(). RotatedImage() and DetectSkew() are free functions that the window's
 * rotate and deskew commands also call.
 */
#include "DocManDialogs.h"

#include "documents/DocManSession.h"

#include "core/app/MessageService.h"
#include "core/app/Registry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTransform>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace zqx::documents::ui {

namespace {

// Returns the integer stored under name in the user options section. It returns fallback when the
// entry is missing, was not read back as an Int, or does not convert. A value read back as the
// string "3" therefore gives fallback, not 3, because its type check fails.
int storedIndex(const QString &name, int fallback)
{
    QVariant value;
    GetRegistryData(rrUser, OptionsSection(), name, value);
    bool ok = false;
    const int n = value.toInt(&ok);
    return value.isValid() && value.typeId() == QMetaType::Int && ok ? n : fallback;
}

// Writes value as an integer entry. Any exception from the registry is swallowed, so a failed
// write does not escape the dialog's finished handler.
void store(const QString &name, int value)
{
    try {
        SetRegistryData(rrUser, OptionsSection(), name, value, rdInteger);
    } catch (const std::exception &) {
    }
}

// Icon for the combine lists: the image is fitted inside 110×110 with its aspect ratio kept, the
// same size as the lists' icons. For example, a 2200×1700 page becomes 110×85.
QIcon thumb(const QImage &image)
{
    return QIcon(QPixmap::fromImage(image.scaled(110, 110, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace

// Builds the green panel with a centred bold label and an info button that shows a help message.
// The two event overrides below handle the drops.
DropZone::DropZone(QWidget *parent)
    : QFrame(parent)
{
    // The style sheet's selector matches this object name, so renaming one without the other loses
    // the green background.
    setObjectName(QStringLiteral("DMFileDropZone"));
    // Without this the frame receives no drag events, so neither override would ever run.
    setAcceptDrops(true);
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("#DMFileDropZone { background: #7fd17f; }"));
    setMinimumHeight(60);
    auto *layout = new QHBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Drop Zone"));
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    auto *info = new QPushButton(QStringLiteral("i"));
    info->setObjectName(QStringLiteral("btn1"));
    info->setFixedWidth(24);
    connect(info, &QPushButton::clicked, this, [] {
        MyMessageDialog(QStringLiteral("Drag a document file from the Windows file manager, or other places such as eMail attachments. Drop them anywhere in the green Drop Zone. It's a quick way to import.\r\rSupported document types: JPG, PNG, BMP, TIF, PDF, DOC or DOCX"),
                        mtInformation, tcbOk, QStringLiteral("Fast Acquire"));
    });
    layout->addWidget(label, 1);
    layout->addWidget(info);
}

// Accepts any drag that carries URLs, including ones that are not files. Filtering to local files
// happens only in dropEvent.
void DropZone::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Collects only local-file URLs, in the order they were dropped, and emits them in one signal. The
// drop is accepted even when none are local, and then nothing is emitted.
void DropZone::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    event->acceptProposedAction();
    if (!paths.isEmpty())
        Q_EMIT filesDropped(paths);
}

// Builds the form and fills the device list from the scanner. It then restores the last device and
// refills the other controls for it. Every control's index is written to the registry when the
// dialog finishes, whether it was accepted or cancelled.
ScanDialog::ScanDialog(Scanner &scanner, int fileType, QWidget *parent)
    : QDialog(parent)
    , m_scanner(scanner)
{
    setObjectName(QStringLiteral("frmZQXinterface"));
    setWindowTitle(QStringLiteral("ZQX® Scanner Dialog"));
    setMinimumWidth(480);
    setMaximumWidth(550);
    cboSource = new QComboBox;
    cboSource->setObjectName(QStringLiteral("cboSource"));
    cboResolution = new QComboBox;
    cboResolution->setObjectName(QStringLiteral("cboResolution"));
    cboColors = new QComboBox;
    cboColors->setObjectName(QStringLiteral("cboColors"));
    cboPaperSize = new QComboBox;
    cboPaperSize->setObjectName(QStringLiteral("cboPaperSize"));
    cboPaperSize->addItems({QStringLiteral("Letter   (8.5 x 11 inches)"), QStringLiteral("Legal   (8.5 x 14 inches)"),
                            QStringLiteral("A4   (210 x 297 mm)")});
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Select Device::"), cboSource);
    form->addRow(QStringLiteral("Resolution (DPI):"), cboResolution);
    form->addRow(QStringLiteral("Color:"), cboColors);
    form->addRow(QStringLiteral("Paper Size:"), cboPaperSize);
    auto *types = new QGroupBox(QStringLiteral(" Selection for this scan:"));
    types->setObjectName(QStringLiteral("rgDocType"));
    auto *typeLayout = new QHBoxLayout(types);
    for (const QString &t : {QStringLiteral("JPG"), QStringLiteral("PNG"), QStringLiteral("PDF")}) {
        auto *r = new QRadioButton(t);
        rgDocType.append(r);
        typeLayout->addWidget(r);
    }
    // QList::value returns the given default for an index out of range, so a fileType of -1 or 5
    // checks the last button, PDF.
    rgDocType.value(fileType, rgDocType.last())->setChecked(true);
    chkDuplexEnabled = new QCheckBox(QStringLiteral("Duplex  (original two sides)"));
    chkDuplexEnabled->setObjectName(QStringLiteral("chkDuplexEnabled"));
    chkAutoFeed = new QCheckBox(QStringLiteral("Use Document Feeder"));
    chkAutoFeed->setObjectName(QStringLiteral("chkAutoFeed"));
    chkAutoFeed->setChecked(true);
    auto *buttons = new QDialogButtonBox;
    // The box's accepted signal is left unconnected, so Acquire goes only through btnAcquireClick.
    // That method may stop to warn about the feeder before it accepts.
    QPushButton *acquire = buttons->addButton(QStringLiteral("&Acquire"), QDialogButtonBox::AcceptRole);
    acquire->setObjectName(QStringLiteral("btnAcquire"));
    acquire->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(acquire, &QPushButton::clicked, this, &ScanDialog::btnAcquireClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(types);
    layout->addWidget(chkDuplexEnabled);
    layout->addWidget(chkAutoFeed);
    layout->addWidget(buttons);

    // m_devices is kept so that combo index i maps to m_devices[i]. The combo shows the device
    // name when the label is blank after trimming.
    m_devices = m_scanner.devices();
    for (const ScannerDevice &d : m_devices)
        cboSource->addItem(d.label.trimmed().isEmpty() ? d.name : d.label);
    // The stored device index is clamped into the list. For example, a stored 7 with three devices
    // selects index 2.
    cboSource->setCurrentIndex(qBound(0, storedIndex(QStringLiteral("Device"), 0), int(cboSource->count()) - 1));
    // Runs before currentIndexChanged is connected, so restoring the device above does not trigger
    // a second fill.
    UpdateDialogControls();
    connect(cboSource, &QComboBox::currentIndexChanged, this, &ScanDialog::UpdateDialogControls);
    // finished fires for both accept and reject, so a cancelled dialog still saves its indexes.
    connect(this, &QDialog::finished, this, [this] {
        store(QStringLiteral("Resolution"), cboResolution->currentIndex());
        store(QStringLiteral("PaperSize"), cboPaperSize->currentIndex());
        store(QStringLiteral("Device"), cboSource->currentIndex());
        store(QStringLiteral("Colors"), cboColors->currentIndex());
        store(QStringLiteral("AutoFeed"), chkAutoFeed->isChecked() ? 1 : 0);
    });
}

// Rebuilds the controls that depend on the device for the current selection. With no valid
// selection it uses a default-constructed ScannerAbilities. The color and resolution lists are
// refilled from fixed choice lists, duplex is unchecked, and the stored indexes are applied again.
// Switching device therefore resets every control to the saved values and drops the user's unsaved
// changes.
void ScanDialog::UpdateDialogControls()
{
    const int device = cboSource->currentIndex();
    const ScannerAbilities can = device >= 0 && device < m_devices.size()
        ? m_scanner.abilities(m_devices.at(device).name) : ScannerAbilities{};
    chkAutoFeed->setEnabled(can.feeder);
    cboColors->clear();
    cboColors->addItems(ScanColorChoices());
    chkDuplexEnabled->setChecked(false);
    chkDuplexEnabled->setEnabled(can.duplex);
    cboResolution->clear();
    for (int dpi : ScanResolutions())
        cboResolution->addItem(QString::number(dpi) + QStringLiteral(" Dots per inch."));
    // Picks the first entry when a stored index falls outside the list. The Resolution fallback of
    // 3 selects the fourth entry of ScanResolutions().
    const auto select = [](QComboBox *box, int index) {
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
    };
    select(cboResolution, storedIndex(QStringLiteral("Resolution"), 3));
    select(cboColors, storedIndex(QStringLiteral("Colors"), 0));
    select(cboPaperSize, storedIndex(QStringLiteral("PaperSize"), 0));
    // Auto-feed ends up unchecked when nothing is stored. This overrides the checked state set in
    // the constructor.
    chkAutoFeed->setChecked(storedIndex(QStringLiteral("AutoFeed"), 0) == 1);
}

// Returns the index of the checked type button, in the order JPG, PNG, PDF. It returns 2 (PDF)
// when no button is checked.
int ScanDialog::fileType() const
{
    for (int i = 0; i < rgDocType.size(); ++i)
        if (rgDocType.at(i)->isChecked())
            return i;
    return 2;
}

// The resolution is parsed from the first word of the item, so "300 Dots per inch." gives 300. The
// feeder is requested only when its box is both enabled for the device and checked. Duplex can be
// checked only while enabled, because UpdateDialogControls unchecks it.
ScanRequest ScanDialog::request() const
{
    ScanRequest r;
    const int device = cboSource->currentIndex();
    // Gives an empty device name when no valid entry is selected.
    r.device = device >= 0 && device < m_devices.size() ? m_devices.at(device).name : QString();
    r.resolution = cboResolution->currentText().section(QLatin1Char(' '), 0, 0).toInt();
    r.colorIndex = cboColors->currentIndex();
    r.feeder = chkAutoFeed->isEnabled() && chkAutoFeed->isChecked();
    r.duplex = chkDuplexEnabled->isChecked();
    return r;
}

void ScanDialog::SaveProperties()
{
    // The choices are read from the controls by request(); nothing more to keep.
}

void ScanDialog::btnAcquireClick()
{
    SaveProperties();
    // Only PDF (index 2) can hold several pages, so a JPG or PNG scan with the feeder box checked
    // asks for confirmation. Any answer other than Yes leaves the dialog open.
    if (fileType() != 2 && chkAutoFeed->isChecked()) {
        const int answer = MyMessageDialog(QStringLiteral("Only one sheet will be scanned for this document type. Only PDF documents can be multi-page.  Do you wish to continue?"),
                                           mtConfirmation, tcbYes | tcbNo, QStringLiteral("Feeder Warning"));
        if (answer != mrYes)
            return;
    }
    accept();
}

// Adds one radio button per LinkKinds() entry, in that order, so button i maps to
// LinkKinds().at(i).code in code(). Each button reloads the list when it becomes checked.
LinkDialog::LinkDialog(DocumentIndex &index, qint64 accountKey, QWidget *parent)
    : QDialog(parent)
    , m_index(index)
    , m_account(accountKey)
{
    setObjectName(QStringLiteral("XrefDlg"));
    setWindowTitle(QStringLiteral("X-Reference"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("This image may be linked to a policy or a member. Select Below:")));
    auto *row = new QHBoxLayout;
    auto *group = new QGroupBox(QStringLiteral(" Link To: "));
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto *groupLayout = new QVBoxLayout(group);
    for (const LinkKind &kind : LinkKinds()) {
        auto *r = new QRadioButton(kind.choice);
        choices.append(r);
        groupLayout->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ResetList();
        });
    }
    list = new QListWidget;
    list->setObjectName(QStringLiteral("ListBox1"));
    row->addWidget(group);
    row->addWidget(list, 1);
    layout->addLayout(row);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Runs after the list widget exists. Checking the first button fires toggled(true), which
    // calls ResetList; doing this any earlier would fill a list that does not exist yet.
    choices.first()->setChecked(true);
}

// Returns "MEMB" when no button is checked.
QString LinkDialog::code() const
{
    for (int i = 0; i < choices.size(); ++i)
        if (choices.at(i)->isChecked())
            return LinkKinds().at(i).code;
    return QStringLiteral("MEMB");
}

// Row 0 is always the key "0" entry, so picking it means "no link". A failed lookup is swallowed
// and leaves only that entry. The first row is then selected.
void LinkDialog::ResetList()
{
    m_items = {{QStringLiteral("0"), QStringLiteral("No Cross Reference")}};
    try {
        m_items += m_index.linkChoices(code(), m_account);
    } catch (const std::exception &) {
    }
    list->clear();
    for (const LinkChoice &c : m_items)
        list->addItem(c.text);
    list->setCurrentRow(0);
}

// Gives key "0" with empty text when the current row is outside m_items, which the caller treats
// as "no link".
LinkChoice LinkDialog::choice() const
{
    const int row = list->currentRow();
    return row >= 0 && row < m_items.size() ? m_items.at(row) : LinkChoice{QStringLiteral("0"), {}};
}

// Both combos start with a " No Filter" entry at index 0, and query() treats only an index above 0
// as a real choice. The link texts are sorted before they are shown.
FilterDialog::FilterDialog(const QStringList &categories, const QStringList &links, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FilterDlg"));
    setWindowTitle(QStringLiteral("Filter"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Filter "));
    group->setObjectName(QStringLiteral("rg1"));
    auto *groupLayout = new QHBoxLayout(group);
    byCategory = new QRadioButton(QStringLiteral("By Category"));
    byLink = new QRadioButton(QStringLiteral("By Link"));
    groupLayout->addWidget(byCategory);
    groupLayout->addWidget(byLink);
    layout->addWidget(group);
    cboSelect = new QComboBox;
    cboSelect->setObjectName(QStringLiteral("cboSelect"));
    cboSelect->addItem(QStringLiteral(" No Filter"));
    cboSelect->addItems(categories);
    cboPolNum = new QComboBox;
    cboPolNum->setObjectName(QStringLiteral("cboPolNum"));
    cboPolNum->addItem(QStringLiteral(" No Filter"));
    QStringList sorted = links;
    sorted.sort();
    cboPolNum->addItems(sorted);
    auto *catText = new QLabel(QStringLiteral("Documents must be assigned to a category in order for this filter to work. Select the category, and only those documents assigned to that category will be visible."));
    catText->setWordWrap(true);
    auto *linkText = new QLabel(QStringLiteral("Documents must be linked to a policy or person in order for this filter to work. Select the policy or person and only those documents linked to your selection will be visible."));
    linkText->setWordWrap(true);
    layout->addWidget(new QLabel(QStringLiteral("Select Category:")));
    layout->addWidget(cboSelect);
    layout->addWidget(catText);
    layout->addWidget(new QLabel(QStringLiteral("Select Link (policy or person):")));
    layout->addWidget(cboPolNum);
    layout->addWidget(linkText);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Enables the combo and note for the chosen mode. The link combo also stays disabled when
    // there are no links, although its note is still enabled.
    const auto apply = [this, catText, linkText, hasLinks = !links.isEmpty()] {
        const bool cat = byCategory->isChecked();
        cboSelect->setEnabled(cat);
        catText->setEnabled(cat);
        cboPolNum->setEnabled(!cat && hasLinks);
        linkText->setEnabled(!cat);
    };
    // byCategory emits toggled both when it is checked and when it is unchecked, so this one
    // connection covers switching in either direction.
    connect(byCategory, &QRadioButton::toggled, this, apply);
    // A user pick in one combo resets the other to No Filter, so at most one combo holds a choice
    // made by the user.
    connect(cboSelect, &QComboBox::activated, this, [this] { cboPolNum->setCurrentIndex(0); });
    connect(cboPolNum, &QComboBox::activated, this, [this] { cboSelect->setCurrentIndex(0); });
    byCategory->setChecked(true);
    // Called directly as well, in case setChecked emits no toggled signal.
    apply();
}

// Category wins when both combos hold a choice, and the radio buttons are not consulted. The link
// value is the trimmed text before "    - ", so "P123    - LIFE" gives "P123". With both combos at
// index 0, the query is returned with its default values.
DocumentListQuery FilterDialog::query() const
{
    DocumentListQuery q;
    if (cboSelect->currentIndex() > 0) {
        q.filter = DocumentListQuery::ByCategory;
        q.value = cboSelect->currentText();
    } else if (cboPolNum->currentIndex() > 0) {
        q.filter = DocumentListQuery::ByLink;
        q.value = cboPolNum->currentText().section(QStringLiteral("    - "), 0, 0).trimmed();
    }
    return q;
}

// Fills a read-only table with one cell per header. A row shorter than the headers gets empty
// cells, and extra values in a longer row are ignored. Row 0 is preselected, so pressing OK
// without a click returns 0. A double click accepts with the clicked row current.
PickRowDialog::PickRowDialog(const QString &caption, const QString &note, const QStringList &headers,
                             const QList<QStringList> &rows, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgListLookup"));
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(note);
    label->setWordWrap(true);
    layout->addWidget(label);
    grid = new QTableWidget(int(rows.size()), int(headers.size()));
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setHorizontalHeaderLabels(headers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < headers.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows.at(r).value(c)));
    grid->horizontalHeader()->setStretchLastSection(true);
    if (!rows.isEmpty())
        grid->selectRow(0);
    layout->addWidget(grid);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(grid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(770, 420);
}

// Returns -1 when the table has no rows.
int PickRowDialog::chosen() const
{
    return grid->currentRow();
}

// Angles that are a multiple of 360 (−360, 0, 360) return the image unchanged. Other angles rotate
// with smoothing. When the result has an alpha channel, it is painted onto a white RGB32 image so
// that transparent areas become white.
QImage RotatedImage(const QImage &image, int angle)
{
    if (angle % 360 == 0)
        return image;
    QImage rotated = image.transformed(QTransform().rotate(angle), Qt::SmoothTransformation);
    if (rotated.hasAlphaChannel()) {
        QImage flat(rotated.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, rotated);
        return flat;
    }
    return rotated;
}

// Works on a grayscale copy no larger than 400 pixels on a side, which keeps the cost down for
// large scans; a 1000×500 page is analysed at 400×200. Every pixel darker than 128 becomes a point
// measured from the centre.
double DetectSkew(const QImage &image)
{
    const QImage gray = image.scaled(qMin(image.width(), 400), qMin(image.height(), 400), Qt::KeepAspectRatio)
                            .convertToFormat(QImage::Format_Grayscale8);
    QList<QPointF> dark;
    const QPointF centre(gray.width() / 2.0, gray.height() / 2.0);
    for (int y = 0; y < gray.height(); ++y)
        for (int x = 0; x < gray.width(); ++x)
            if (gray.constScanLine(y)[x] < 128)
                dark.append(QPointF(x, y) - centre);
    // A page with no dark pixels reports no skew.
    if (dark.isEmpty())
        return 0;
    // For a trial angle, rotates each dark point and sorts it into a bin by its rotated row,
    // floor(y·cos − x·sin). It then sums the squared bin counts. Text lines that line up with the
    // rows pile into few bins, and squaring rewards that. For example, 100 points in 2 bins of 50
    // score 5000, but spread over 10 bins of 10 they score 1000.
    const auto score = [&](double degrees) {
        const double r = degrees * M_PI / 180.0;
        const double s = std::sin(r), c = std::cos(r);
        QHash<int, int> rows;
        for (const QPointF &p : dark)
            ++rows[int(std::floor(p.y() * c - p.x() * s))];
        double sum = 0;
        for (int n : rows)
            sum += double(n) * n;
        return sum;
    };
    // Angle 0 is the starting best, and a later angle must score strictly higher to replace it, so
    // a tie keeps 0 or the earlier angle.
    double best = 0, bestScore = score(0);
    for (double a = -45; a <= 45; a += 1.0) {
        const double s = score(a);
        if (s > bestScore) { bestScore = s; best = a; }
    }
    const double coarse = best;
    // Refines the coarse 1° result in 0.1° steps within one degree either side. The best score
    // carries over from the coarse pass, so only a strict gain moves it.
    for (double a = coarse - 1; a <= coarse + 1; a += 0.1) {
        const double s = score(a);
        if (s > bestScore) { bestScore = s; best = a; }
    }
    // Rounds to one decimal place, so 2.3000000004 becomes 2.3.
    return std::round(best * 10) / 10;
}

// The preview is a copy no wider than 320 pixels, so each change of the spin box rotates this
// small image rather than the full page.
RotateDialog::RotateDialog(const QImage &image, QWidget *parent)
    : QDialog(parent)
    , m_preview(image.scaledToWidth(qMin(image.width(), 320), Qt::SmoothTransformation))
    , m_view(new QLabel)
{
    setObjectName(QStringLiteral("fRotate"));
    setWindowTitle(QStringLiteral("Rotate preview"));
    auto *layout = new QVBoxLayout(this);
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setMinimumSize(330, 330);
    layout->addWidget(m_view, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Angle:")));
    edAngle = new QSpinBox;
    edAngle->setObjectName(QStringLiteral("Edit1"));
    edAngle->setRange(-359, 359);
    row->addWidget(edAngle);
    // Preset buttons only set the spin box, and its valueChanged signal redraws the preview.
    for (int tag : {0, 90, 180, 270}) {
        auto *b = new QPushButton(tag == 180 || tag == 270 ? QStringLiteral("%1°").arg(tag) : QStringLiteral("%1° ").arg(tag));
        connect(b, &QPushButton::clicked, this, [this, tag] { edAngle->setValue(tag); });
        row->addWidget(b);
    }
    layout->addLayout(row);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Rotates the preview by the spin value and fits the result into 320×320. A rotated image has
    // a larger bounding box, and this refit keeps it inside the view.
    const auto show = [this] {
        m_view->setPixmap(QPixmap::fromImage(RotatedImage(m_preview, edAngle->value()).scaled(320, 320, Qt::KeepAspectRatio)));
    };
    connect(edAngle, &QSpinBox::valueChanged, this, show);
    // Draws the unrotated preview once, because the spin box starts at 0 and emits no change.
    show();
}

int RotateDialog::angle() const
{
    return edAngle->value();
}

// The left list holds separate PNG and JPG documents. The right list holds the pages of the result
// and starts with the pages of base.existingTiff, if there is one. Items move between the lists as
// CombineItem values, and an empty fileName marks a page taken from the existing TIFF rather than
// from a file.
CombineImagesDialog::CombineImagesDialog(const CombineRequest &base, const QString &caption, QWidget *parent)
    : QDialog(parent)
    , m_base(base)
{
    setObjectName(QStringLiteral("dlgCombineImages"));
    setWindowTitle(caption);
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Select individual images (excl. PDF or DOC[X])")));
    ievSepPics = new QListWidget;
    ievSepPics->setObjectName(QStringLiteral("ievSepPics"));
    ievSepPics->setViewMode(QListView::IconMode);
    ievSepPics->setIconSize(QSize(110, 110));
    left->addWidget(ievSepPics);
    auto *middle = new QVBoxLayout;
    // Creates a named button in the middle column. updateActions() later finds the buttons by
    // these object names, so the names must match in both places.
    const auto button = [this, middle](const char *name, const QString &text, auto handler) {
        auto *b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, handler);
        middle->addWidget(b);
        return b;
    };
    button("actAdd", QStringLiteral("&Add"), [this] { add(); });
    button("actRemove", QStringLiteral("&Remove"), [this] { remove(); });
    button("actDelete", QStringLiteral("&Delete"), [this] { deletePage(); });
    button("actMoveUp", QStringLiteral("Move &Up"), [this] { move(-1); });
    button("actMoveDown", QStringLiteral("Move &Down"), [this] { move(1); });
    button("actSave", QStringLiteral("&Save and Exit"), [this] { accept(); });
    button("actCancel", QStringLiteral("&Cancel"), [this] { reject(); });
    middle->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Images to be combined")));
    ievCombPics = new QListWidget;
    ievCombPics->setObjectName(QStringLiteral("ievCombPics"));
    ievCombPics->setViewMode(QListView::IconMode);
    ievCombPics->setIconSize(QSize(110, 110));
    right->addWidget(ievCombPics);
    layout->addLayout(left, 1);
    layout->addLayout(middle);
    layout->addLayout(right, 1);
    connect(ievSepPics, &QListWidget::itemDoubleClicked, this, [this] { add(); });
    connect(ievCombPics, &QListWidget::itemDoubleClicked, this, [this] { remove(); });
    connect(ievSepPics, &QListWidget::currentRowChanged, this, [this] { updateActions(); });
    connect(ievCombPics, &QListWidget::currentRowChanged, this, [this] { updateActions(); });

    // A row qualifies when "PNG" or "JPG" appears anywhere in its upper-cased name.
    for (const DocumentRow &row : base.listRows) {
        const QString upper = row.imageName.toUpper();
        if (!upper.contains(QLatin1String("PNG")) && !upper.contains(QLatin1String("JPG")))
            continue;
        // The folder is joined to the name directly, so it must already end with a separator.
        const QImage image(base.folder + row.imageName);
        // An image that does not load is left out: it can never become a
        // page, so it is never removed as one.
        if (!image.isNull())
            m_left.append({image, row.imageName});
    }
    if (!base.existingTiff.isEmpty())
        for (const QImage &page : ReadTiffPages(base.folder + base.existingTiff))
            m_right.append({page, QString()});
    refill();
    resize(900, 560);
}

// Rebuilds both views from m_left and m_right. These model lists are the only state, so every
// change calls this afterwards. A right item without a file name is captioned by its position, so
// the third one reads "Page 3", and captions renumber after a move. Clearing the views leaves no
// right row selected.
void CombineImagesDialog::refill()
{
    ievSepPics->clear();
    for (const CombineItem &item : m_left)
        ievSepPics->addItem(new QListWidgetItem(thumb(item.image), item.fileName));
    ievCombPics->clear();
    for (int i = 0; i < m_right.size(); ++i)
        ievCombPics->addItem(new QListWidgetItem(thumb(m_right.at(i).image),
                                                 m_right.at(i).fileName.isEmpty() ? QStringLiteral("Page %1").arg(i + 1)
                                                                                 : m_right.at(i).fileName));
    if (!m_left.isEmpty())
        ievSepPics->setCurrentRow(0);
    updateActions();
}

// Add needs at least one left item, and Remove needs a right selection. Delete applies only to a
// right page without a file name, which is a page from the existing TIFF. Save needs a change.
// Move Up and Move Down need a neighbour in that direction.
void CombineImagesDialog::updateActions()
{
    const int r = ievCombPics->currentRow();
    findChild<QPushButton *>(QStringLiteral("actAdd"))->setEnabled(!m_left.isEmpty());
    findChild<QPushButton *>(QStringLiteral("actRemove"))->setEnabled(r >= 0);
    findChild<QPushButton *>(QStringLiteral("actDelete"))->setEnabled(r >= 0 && m_right.value(r).fileName.isEmpty());
    findChild<QPushButton *>(QStringLiteral("actSave"))->setEnabled(m_modified);
    findChild<QPushButton *>(QStringLiteral("actMoveUp"))->setEnabled(m_right.size() > 1 && r > 0);
    findChild<QPushButton *>(QStringLiteral("actMoveDown"))->setEnabled(m_right.size() > 1 && r >= 0 && r < m_right.size() - 1);
}

// Moves the selected left item to the end of the right list and selects it there, because refill()
// leaves no right row selected.
void CombineImagesDialog::add()
{
    const int r = ievSepPics->currentRow();
    if (r < 0 || r >= m_left.size())
        return;
    m_right.append(m_left.takeAt(r));
    m_modified = true;
    refill();
    ievCombPics->setCurrentRow(int(m_right.size()) - 1);
}

// Moves the selected right item back to the left list. A TIFF page has no file yet, so it is first
// written to the folder as a PNG under a new name. If an exception is thrown, the item goes back
// to its old place and nothing is marked modified.
void CombineImagesDialog::remove()
{
    const int r = ievCombPics->currentRow();
    if (r < 0 || r >= m_right.size())
        return;
    CombineItem item = m_right.takeAt(r);
    if (item.fileName.isEmpty()) {
        // A page of the existing TIFF becomes an image document of its own.
        try {
            item.fileName = NewDocManFileName(m_base.folder, QStringLiteral(".PNG"), QString::number(m_base.accountKey),
                                              [] { return QDateTime::currentDateTime(); });
            item.image.save(m_base.folder + item.fileName, "PNG");
        } catch (const std::exception &e) {
            MyMessageDialog(QString::fromUtf8(e.what()), mtWarning, tcbOk);
            m_right.insert(r, item);
            return;
        }
    }
    m_left.append(item);
    m_modified = true;
    refill();
}

// Discards a TIFF page outright. Items that came from files are refused here; they can only go
// back to the left list.
void CombineImagesDialog::deletePage()
{
    const int r = ievCombPics->currentRow();
    if (r < 0 || r >= m_right.size() || !m_right.at(r).fileName.isEmpty())
        return;
    m_right.removeAt(r);
    m_modified = true;
    refill();
}

// Swaps the selected right item with its neighbour (step -1 moves it up, +1 down) and keeps it
// selected. For example, row 2 with step -1 ends at row 1.
void CombineImagesDialog::move(int step)
{
    const int r = ievCombPics->currentRow();
    const int to = r + step;
    if (r < 0 || to < 0 || to >= m_right.size())
        return;
    m_right.swapItemsAt(r, to);
    m_modified = true;
    refill();
    ievCombPics->setCurrentRow(to);
}

// Starts from the base and fills in the page order from the right list and the file names still on
// the left, including PNGs just split out of the TIFF.
CombineRequest CombineImagesDialog::request() const
{
    CombineRequest r = m_base;
    r.combined = m_right;
    r.leftFiles.clear();
    for (const CombineItem &item : m_left)
        r.leftFiles.append(item.fileName);
    return r;
}

} // namespace zqx::documents::ui
