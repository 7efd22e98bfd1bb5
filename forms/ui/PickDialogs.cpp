/*
 * Implements the small modal pickers. They are a row list, a radio list that grows taller with its
 * item count, a contacts list laid out in one to three columns, a print-size dialog that takes its
 * default step from user registry data, and two supplement selectors whose static choose helpers
 * run the dialog and return an index. The radio-based dialogs give each button its position as its
 * QButtonGroup id, so itemIndex returns the checked position, or -1 when nothing is checked.
 * RadioButtonsDialog and ContactsDialog do their sizing in showEvent, after the caller has added
 * the items.
 */
#include "PickDialogs.h"

#include "forms/SavedForms.h"

#include "core/app/MessageService.h"
#include "core/app/Registry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zqx::forms {

namespace {

// The accept button is made the default, so Enter accepts; the box's accepted and rejected signals
// are wired to the given dialog's accept and reject.
QDialogButtonBox *okCancel(QDialog *dialog, const QString &ok, const QString &cancel)
{
    auto *box = new QDialogButtonBox(dialog);
    box->addButton(ok, QDialogButtonBox::AcceptRole)->setDefault(true);
    box->addButton(cancel, QDialogButtonBox::RejectRole);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

} // namespace

// ---------------------------------------------------------------- list view

ListViewSelectDialog::ListViewSelectDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgListViewSelect"));
    setWindowTitle(QStringLiteral("Select"));
    auto *column = new QVBoxLayout(this);
    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setHeaderLabels({"Col 0", "Col 1", "Col 2", "Col 3", "Col 4", "Col 5"});
    column->addWidget(ListView, 1);
    lblLegend = new QLabel(this);
    lblLegend->setObjectName(QStringLiteral("lblLegend"));
    lblLegend->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    column->addWidget(lblLegend);
    column->addWidget(okCancel(this, QStringLiteral("OK"), QStringLiteral("Cancel")));
    // A double click accepts the dialog with the clicked row as the current one.
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
}

void ListViewSelectDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The last top-level row is selected on every show; an empty list leaves no current item.
    if (ListView->topLevelItemCount() > 0)
        ListView->setCurrentItem(ListView->topLevelItem(ListView->topLevelItemCount() - 1));
}

// ---------------------------------------------------------------- radio buttons

RadioButtonsDialog::RadioButtonsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgRadioBtns"));
    setWindowTitle(QStringLiteral("Select"));
    auto *column = new QVBoxLayout(this);
    rg1 = new QGroupBox(QStringLiteral(" Select One: "), this);
    rg1->setObjectName(QStringLiteral("rg1"));
    m_items = new QVBoxLayout(rg1);
    m_group = new QButtonGroup(this);
    column->addWidget(rg1, 1);
    column->addWidget(okCancel(this, QStringLiteral("&OK"), QStringLiteral("&Cancel")));
    resize(300, 200);
    // This base height, which matches the initial resize, is what showEvent adds the growth to.
    m_baseHeight = 200;
}

void RadioButtonsDialog::setItems(const QStringList &items)
{
    // Each call replaces the earlier items: the old buttons are taken out of the group and deleted
    // before the new ones are added with ids equal to their positions.
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), rg1);
        m_group->addButton(button, i);
        m_items->addWidget(button);
    }
}

int RadioButtonsDialog::itemIndex() const
{
    // Returns the position used as the id in setItems, or -1 when no button is checked.
    return m_group->checkedId();
}

void RadioButtonsDialog::setItemIndex(int index)
{
    // An index with no button, whether negative or out of range, is ignored and leaves the check
    // unchanged.
    if (QAbstractButton *b = m_group->button(index))
        b->setChecked(true);
}

int RadioButtonsDialog::heightGrowth(int itemCount)
{
    // Five items fit the base height, and each item after that adds 20 pixels. Example: 8 items
    // give (8-5)*20 = 60, so 260 pixels in all; five or fewer give 0.
    return itemCount >= 6 ? (itemCount - 5) * 20 : 0;
}

void RadioButtonsDialog::showEvent(QShowEvent *event)
{
    // The height is worked out again on each show from the current number of buttons, but never
    // goes below the layout's minimum size hint; the width is kept.
    resize(width(), std::max(m_baseHeight + heightGrowth(int(m_group->buttons().size())), minimumSizeHint().height()));
    QDialog::showEvent(event);
}

// ---------------------------------------------------------------- contacts

ContactsDialog::ContactsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgContacts"));
    setWindowTitle(QStringLiteral("Select Contact"));
    // arrange() uses this 200-pixel floor for short lists.
    setMinimumHeight(200);
    auto *column = new QVBoxLayout(this);
    rg1 = new QGroupBox(this);
    rg1->setObjectName(QStringLiteral("rg1"));
    m_grid = new QGridLayout(rg1);
    m_group = new QButtonGroup(this);
    column->addWidget(rg1, 1);
    column->addWidget(okCancel(this, QStringLiteral("&Ok"), QStringLiteral("&Cancel")));
}

void ContactsDialog::addItem(const QString &item)
{
    // The size of m_itemTexts after the append gives the new button's id, so ids run 0, 1, 2 in
    // the order items are added; buttons go into the grid only in arrange().
    m_itemTexts << item;
    auto *button = new QRadioButton(item, rg1);
    m_group->addButton(button, int(m_itemTexts.size()) - 1);
}

int ContactsDialog::itemIndex() const
{
    return m_group->checkedId();
}

void ContactsDialog::setItemIndex(int index)
{
    if (QAbstractButton *b = m_group->button(index))
        b->setChecked(true);
}

ContactsDialog::Layout ContactsDialog::layoutFor(int itemCount)
{
    Layout l;
    // Each contact takes 45 pixels, plus 50. Above 800 the list splits into three columns at width
    // 900, above 400 into two at width 600, and otherwise it stays in one column at width 300.
    // Example: 20 items give 950, so 3 columns, height 316 after integer division, width 900; 10
    // items give 500, so 2 columns, height 250.
    l.height = itemCount * 45 + 50;
    if (l.height > 800) {
        l.height /= 3;
        l.columns = 3;
        l.width = 900;
    } else if (l.height > 400) {
        l.height /= 2;
        l.columns = 2;
        l.width = 600;
    }
    return l;
}

void ContactsDialog::arrange()
{
    const Layout l = layoutFor(int(m_itemTexts.size()));
    m_columns = l.columns;
    const QList<QAbstractButton *> buttons = m_group->buttons();
    // Rounds up so every button fits. Example: 20 buttons in 3 columns give 7 per column.
    // perColumn is zero only when there are no buttons.
    const int perColumn = int((buttons.size() + l.columns - 1) / l.columns);
    for (int i = 0; i < buttons.size(); ++i)
        m_grid->addWidget(buttons.at(i), perColumn ? i % perColumn : 0, perColumn ? i / perColumn : 0);
    // The height never falls below the 200 minimum set in the constructor.
    resize(l.width, std::max(l.height, minimumHeight()));
}

void ContactsDialog::showEvent(QShowEvent *event)
{
    // Runs on every show, so the grid and size always follow the current item count.
    arrange();
    QDialog::showEvent(event);
    update();
}

// ---------------------------------------------------------------- print size

FontScaleSelectorDialog::FontScaleSelectorDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgFontScaleSelectorForm"));
    setWindowTitle(QStringLiteral(" Font Size Compensation"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Adjust only if printing does not fit the page properly. Try to match "
                                                "Windows settings."),
                                 this));
    rgFontSelector = new QGroupBox(QStringLiteral(" Enlarged Font Selection: "), this);
    rgFontSelector->setObjectName(QStringLiteral("rgFontSelector"));
    auto *items = new QVBoxLayout(rgFontSelector);
    m_group = new QButtonGroup(this);
    // Button ids are positions in sizeItems, so the stored scale factor is read as an index into
    // that list.
    const QStringList sizes = sizeItems();
    for (int i = 0; i < sizes.size(); ++i) {
        auto *b = new QRadioButton(sizes.at(i), rgFontSelector);
        m_group->addButton(b, i);
        items->addWidget(b);
    }
    QVariant stored;
    // The stored value picks the checked step. With nothing stored, step 0 is checked. A value
    // that matches no button leaves none checked, and itemIndex then returns -1.
    GetRegistryData(rrUser, QStringLiteral("Run-Time Options"), QStringLiteral("EMF Scale Factor"), stored);
    if (QAbstractButton *b = m_group->button(stored.isValid() ? stored.toInt() : 0))
        b->setChecked(true);
    column->addWidget(rgFontSelector);
    column->addWidget(new QLabel(QStringLiteral("Fine Adjustment"), this));
    auto *fineRow = new QHBoxLayout;
    tbFine = new QSlider(Qt::Horizontal, this);
    tbFine->setObjectName(QStringLiteral("tbFine"));
    // Each slider step is worth 0.01, so the fine adjustment spans -1.00 to 1.00.
    tbFine->setRange(-100, 100);
    tbFine->setTickInterval(20);
    tbFine->setTickPosition(QSlider::TicksBelow);
    // The value is set before valueChanged is connected, so the label's initial "0.00" stands for
    // it and m_fine starts at 0.0.
    tbFine->setValue(0);
    lblScale = new QLabel(QStringLiteral("0.00"), this);
    lblScale->setObjectName(QStringLiteral("lblScale"));
    fineRow->addWidget(tbFine, 1);
    fineRow->addWidget(lblScale);
    column->addLayout(fineRow);
    column->addWidget(new QLabel(QStringLiteral("Fine adjustment adds or subtracts fraction of an inch to print height "
                                                "& width. Center = normal."),
                                 this));
    auto *buttons = okCancel(this, QStringLiteral("OK"), QStringLiteral("Cancel"));
    QPushButton *help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    connect(help, &QPushButton::clicked, this,
            [] { MyMessageDialog(helpText(), mtInformation, tcbOk, QStringLiteral("Windows 10 Sizes")); });
    column->addWidget(buttons);
    connect(tbFine, &QSlider::valueChanged, this, [this](int position) {
        // Example: slider position -35 gives m_fine -0.35, shown as "-0.35"; the value is kept
        // only in m_fine and read through fineAdjustment().
        m_fine = position * 0.01;
        lblScale->setText(QString::asprintf("%3.2f", m_fine));
    });
}

int FontScaleSelectorDialog::itemIndex() const
{
    return m_group->checkedId();
}

QStringList FontScaleSelectorDialog::sizeItems()
{
    // This desktop scales as the newest system the choices were made for.
    return {"100%", "125%", "150%", "175%", "200%"};
}

QString FontScaleSelectorDialog::helpText()
{
    // The text breaks its lines with bare carriage returns.
    return QStringLiteral("Match your selection to Windows settings. To see them: \r\r1. Right click the Desktop "
                          "background.\r2. Select Display Settings in the popup.\r3. Chose Display (left side of "
                          "screen).\"\r4. Match percentage above the slider.\r\rNote: if this doesn't fix form-to-page "
                          "alignment, set Windows back to 100%.");
}

// ---------------------------------------------------------------- supplements

SupplementPageDialog::SupplementPageDialog(const QString &formNumber, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // The window flags ask for a title bar without the usual close and size buttons.
    setObjectName(QStringLiteral("dlgSupplementPage"));
    setWindowTitle(QStringLiteral("Supplement Page Selector"));
    // The top text, the page items and the selected-form label all come from supplementPageTexts
    // for the given form number.
    const SupplementPageTexts texts = supplementPageTexts(formNumber);
    auto *column = new QVBoxLayout(this);
    lblTop = new QLabel(texts.top, this);
    lblTop->setObjectName(QStringLiteral("lblTop"));
    lblTop->setWordWrap(true);
    column->addWidget(lblTop);
    auto *group = new QGroupBox(QStringLiteral(" Page Selection: "), this);
    auto *inner = new QVBoxLayout(group);
    inner->addWidget(new QLabel(QStringLiteral("Please select the supplement page you wish to print."), group));
    cboPageSelector = new QComboBox(group);
    cboPageSelector->setObjectName(QStringLiteral("cboPageSelector"));
    cboPageSelector->addItems(texts.items);
    // With no items the combo box has no current index (-1).
    cboPageSelector->setCurrentIndex(texts.items.isEmpty() ? -1 : 0);
    inner->addWidget(cboPageSelector);
    column->addWidget(group);
    auto *bottom = new QHBoxLayout;
    lblSelectedForm = new QLabel(texts.selectedForm, this);
    lblSelectedForm->setObjectName(QStringLiteral("lblSelectedForm"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    bottom->addWidget(lblSelectedForm, 1);
    bottom->addWidget(ok);
    column->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setFixedWidth(420);
}

int SupplementPageDialog::choose(const QString &formNumber, QWidget *parent)
{
    SupplementPageDialog dialog(formNumber, parent);
    dialog.exec();
    // The result of exec is ignored; the combo's index is returned however the dialog closed, and
    // -1 for an empty list is raised to 0.
    return std::max(0, dialog.cboPageSelector->currentIndex());
}

SupplementSelectorDialog::SupplementSelectorDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("dlgSupplementSelectorForm"));
    setWindowTitle(QStringLiteral("Supplement Form Selector"));
    auto *column = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral(" Supplement for which form? "), this);
    group->setObjectName(QStringLiteral("rg1"));
    auto *inner = new QVBoxLayout(group);
    rg1 = new QButtonGroup(this);
    auto *first = new QRadioButton(QStringLiteral("127 - Business Auto Section"), group);
    auto *second = new QRadioButton(QStringLiteral("175 - Commercial Policy Change Request"), group);
    rg1->addButton(first, 0);
    rg1->addButton(second, 1);
    // The first choice starts checked, so closing without picking gives a start row of 4.
    first->setChecked(true);
    inner->addWidget(first);
    inner->addWidget(second);
    column->addWidget(group);
    column->addWidget(new QLabel(QStringLiteral("REMINDER: 127 includes the first 4 vehicles, 175 includes the first two."),
                                 this));
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    column->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

int SupplementSelectorDialog::supplementStart() const
{
    // Any id other than 1, including -1, gives 4.
    return rg1->checkedId() == 1 ? 2 : 4;
}

int SupplementSelectorDialog::choose(QWidget *parent)
{
    SupplementSelectorDialog dialog(parent);
    dialog.exec();
    // The start row is returned however the dialog was closed, since the result of exec is not
    // checked.
    return dialog.supplementStart();
}

} // namespace zqx::forms
