/*
 * Two small dialogs for mailing labels: one chooses the label sheet type for this workstation, the
 * other the order in which labels are printed. The picker preselects a radio button from the
 * user's stored sheet setting, shows the drawn picture of the chosen sheet, and stores "5160" or
 * "5161" only when accepted. The traversal dialog bolds the stored order, greys the other button,
 * stores "V" or "H" as soon as a button is clicked, and ends with a different result code for each
 * button.
 */
#include "LabelDialogs.h"

#include "correspondence/MailingLabels.h"

#include "core/app/Registry.h"
#include "core/app/SessionState.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zqx::correspondence::ui {

namespace {

// A small drawing of a sheet: its labels as boxes.
QPixmap sheetPicture(int columns)
{
    // An 85 by 110 pixel sheet; the border rectangle of 84 by 109 covers pixels 0 to 84 and 0 to
    // 109, so it fills the pixmap exactly.
    QPixmap pm(85, 110);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 84, 109);
    // Each column gets 80 / columns pixels (about 26.7 for 3, 40 for 2), and each box is 2 pixels
    // narrower to leave a gap. Ten rows at a 10-pixel pitch start at y = 5, so the last row ends
    // at 5 + 90 + 8 = 103, inside the sheet.
    const double w = 80.0 / columns;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < 10; ++r)
            p.drawRoundedRect(QRectF(3 + c * w, 5 + r * 10, w - 2, 8), 2, 2);
    return pm;
}

} // namespace

LabelPickerDialog::LabelPickerDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgLabelPicker"));
    setWindowTitle(QStringLiteral("Label Picker"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("The two most common address labels can be used with ZQX. Select the "
                                            "type used in your office, or at your desk. This selection must be made "
                                            "at each workstation, especailly if you share printers."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *row = new QHBoxLayout;
    auto *group = new QGroupBox(QStringLiteral("Label Sheets"), this);
    auto *g = new QVBoxLayout(group);
    m_5160 = new QRadioButton(QStringLiteral("3 across by 10 down"), group);
    m_5160->setObjectName(QStringLiteral("cxRb5160"));
    g->addWidget(m_5160);
    g->addWidget(new QLabel(QStringLiteral("Avery\u00ae 5160, 5950, 6460, 8160, 8460, or equivalent."), group));
    m_5161 = new QRadioButton(QStringLiteral("2 across by 10 down"), group);
    m_5161->setObjectName(QStringLiteral("cxRb5161"));
    g->addWidget(m_5161);
    g->addWidget(new QLabel(QStringLiteral("Avery\u00ae 5161, 5261, 5961,8161 or equivalent."), group));
    row->addWidget(group, 1);
    // The two pictures share one spot; the chosen sheet's shows.
    m_img5160 = new QLabel(this);
    m_img5160->setObjectName(QStringLiteral("cxImg5160"));
    m_img5160->setPixmap(sheetPicture(3));
    m_img5161 = new QLabel(this);
    m_img5161->setObjectName(QStringLiteral("cxImg5161"));
    m_img5161->setPixmap(sheetPicture(2));
    row->addWidget(m_img5160);
    row->addWidget(m_img5161);
    layout->addLayout(row);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    QVariant stored;
    GetRegistryData(rrUser, QLatin1String(RunTimeOptions), QLatin1String(AddressLabelsSetting), stored);
    const QString value = stored.toString();
    // A missing, empty or "5160" value selects 5160 and any other stored text selects 5161, so a
    // workstation with no setting starts on 3 across.
    const bool is5161 = stored.isValid() && !value.isEmpty() && value != QLatin1String("5160");
    (is5161 ? m_5161 : m_5160)->setChecked(true);
    // Only the 5160 button is connected: the two buttons are exclusive in one group, so every
    // switch toggles it. The explicit call afterwards is needed because setChecked ran before the
    // connection existed.
    connect(m_5160, &QRadioButton::toggled, this, &LabelPickerDialog::showPicture);
    showPicture();
}

void LabelPickerDialog::showPicture()
{
    // Exactly one picture shows, and which one is decided by the 5160 button alone.
    m_img5160->setVisible(m_5160->isChecked());
    m_img5161->setVisible(!m_5160->isChecked());
}

void LabelPickerDialog::accept()
{
    // The choice is stored only on OK; Cancel leaves the stored setting as it was.
    storeLabelSheetType(m_5160->isChecked() ? QStringLiteral("5160") : QStringLiteral("5161"));
    QDialog::accept();
}

LabelTraversalDialog::LabelTraversalDialog(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("dlgLabelTraversal"));
    setWindowTitle(QStringLiteral("Label Traversal"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("\nClick the preferred column traversal (print order)."), this));
    auto *row = new QHBoxLayout;
    m_vertical = new QPushButton(QStringLiteral("Vertical"), this);
    m_vertical->setObjectName(QStringLiteral("btnVert"));
    m_horizontal = new QPushButton(QStringLiteral("Horizontal"), this);
    m_horizontal->setObjectName(QStringLiteral("btnHoriz"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    row->addWidget(m_vertical);
    row->addWidget(m_horizontal);
    row->addWidget(cancel);
    layout->addLayout(row);
    // Anything but "H", including no stored value, marks Vertical as the current order.
    const bool across = storedLabelTraversal() == QLatin1String("H");
    QFont strong = font();
    strong.setBold(true);
    (across ? m_horizontal : m_vertical)->setFont(strong);
    (across ? m_vertical : m_horizontal)->setStyleSheet(QStringLiteral("color: grey;"));
    // The order is stored at the click, before the dialog closes. Vertical ends with 6 and
    // Horizontal with 7, so the caller can tell the two apart by the result.
    connect(m_vertical, &QPushButton::clicked, this, [this] {
        storeLabelTraversal(QStringLiteral("V"));
        done(6);
    });
    connect(m_horizontal, &QPushButton::clicked, this, [this] {
        storeLabelTraversal(QStringLiteral("H"));
        done(7);
    });
    // Cancel ends with 2 and stores nothing.
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
}

} // namespace zqx::correspondence::ui
