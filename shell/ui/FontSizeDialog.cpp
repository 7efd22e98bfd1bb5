/*
 * Offers desktop font scale choices for an operating-system version and preselects the index
 * stored in the user's registry area. ChooseFontScale runs the dialog modally; after OK it saves
 * the chosen index, not the factor, and maps that index to a factor through the fixed table in
 * ScaleFactorFor. RebuildChoices runs both in the constructor and on every show, so a value saved
 * between two showings of the same dialog is picked up again.
 */
#include "shell/ui/FontSizeDialog.h"

#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/RadioGroup.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zqx::shell {

namespace {

// The one value name shared by ReadEmfScaleFactor and SaveEmfScaleFactor.
const QString kValueName = QStringLiteral("EMF Scale Factor");

} // namespace

FontSizeDialog::FontSizeDialog(QWidget *parent, Version version)
    : QDialog(parent)
    , m_version(version)
{
    setObjectName(QStringLiteral("dlgFontScaleSelectorForm"));
    setWindowTitle(QStringLiteral(" Font Size Compensation"));

    auto *label = new QLabel(QStringLiteral("Adjust this selection if ACORD Forms do not properly fit the page. Match "
                                            "the Windows enlarged text/other items."),
                             this);
    label->setObjectName(QStringLiteral("lblExplain"));
    label->setWordWrap(true);
    m_choices = new RadioGroup(QStringLiteral(" Enlarged Font Selection: "), this);
    m_choices->setObjectName(QStringLiteral("rgFontScale"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help,
                                         this);
    buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("btnHelp"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] {
        ZQXTaskDlg(QStringLiteral("Start by trying to match the scale settings to the ones used in your Windows setup."),
                   mtInformation, tcbOk, {}, QStringLiteral("Things don't fit on the page?"));
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_choices);
    layout->addWidget(buttons);
    setMinimumWidth(360);
    // Filling the choices here means choices() and itemIndex() already hold real values before the
    // dialog is ever shown.
    RebuildChoices();
}

QStringList FontSizeDialog::ChoicesFor(Version version)
{
    // Only the major number decides version 10. Version 6 with minor below 4 gets the named steps:
    // {6, 1} gives "Smaller  (100%)" first, while {6, 4} or {5, 0} falls through to the three
    // plain steps.
    if (version.major == 10)
        return {QStringLiteral("100%"), QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("175%")};
    if (version.major == 6 && version.minor < 4)
        return {QStringLiteral("Smaller  (100%)"), QStringLiteral("Medium  (125%)"), QStringLiteral("Larger  (150%)")};
    return {QStringLiteral("100%"), QStringLiteral("125%"), QStringLiteral("150%")};
}

double FontSizeDialog::ScaleFactorFor(int index)
{
    constexpr double factors[] = {1.0, 1.25, 1.5, 1.75};
    // The table has four entries, matching the longest list, and the index alone picks the factor,
    // whatever the labels say: index 2 gives 1.5, while index 4 or -1 gives 1.0.
    return index >= 0 && index < 4 ? factors[index] : 1.0;
}

void FontSizeDialog::RebuildChoices()
{
    m_choices->clear();
    const QStringList items = ChoicesFor(m_version);
    for (const QString &item : items)
        m_choices->addItem(item);
    const std::optional<int> stored = ReadEmfScaleFactor();
    // A stored index is kept only when it fits the current list. A stored 3 under a version with
    // three choices selects 0.
    m_choices->setItemIndex(stored && *stored >= 0 && *stored < items.size() ? *stored : 0);
}

QStringList FontSizeDialog::choices() const
{
    return m_choices->items();
}

int FontSizeDialog::itemIndex() const
{
    return m_choices->itemIndex();
}

void FontSizeDialog::setItemIndex(int index)
{
    m_choices->setItemIndex(index);
}

void FontSizeDialog::showEvent(QShowEvent *event)
{
    // Rebuilding before the base handler runs makes the first visible state already show the
    // stored selection.
    RebuildChoices();
    QDialog::showEvent(event);
    CenterFormOnMainForm(this);
}

std::optional<int> ReadEmfScaleFactor()
{
    QVariant value;
    GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), kValueName, value);
    bool whole = false;
    // The text is trimmed before the whole-number test. " 2 " reads as 2, while "2.5" or "" reads
    // as nothing.
    const int index = value.toString().trimmed().toInt(&whole);
    if (!value.isValid() || !whole)
        return std::nullopt;
    return index;
}

void SaveEmfScaleFactor(int index)
{
    // Stored as an integer value rather than text, and read back through the text conversion
    // above.
    SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), kValueName, index, rdInteger);
}

std::optional<double> ChooseFontScale(QWidget *parent)
{
    FontSizeDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // qMax turns a missing selection (-1) into index 0, so that case saves 0 and returns 1.0.
    const int index = qMax(0, dialog.itemIndex());
    SaveEmfScaleFactor(index);
    return FontSizeDialog::ScaleFactorFor(index);
}

} // namespace zqx::shell
