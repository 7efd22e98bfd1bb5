// The pages of a policy screen: field pages, memo pages, child grids, the
// user fields and the fees.
#include "policies/ui/PolicyScreen.h"

#include "core/app/SessionState.h"
#include "core/app/SpellChecker.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/ui/ComboBoxDelegate.h"
#include "core/ui/DataBinder.h"
#include "core/ui/DatasetNavigator.h"
#include "core/ui/LiveSpelling.h"
#include "policies/ui/PolicyFeeModel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zqx {

// Builds one page of the screen by the tab's kind. A Fields page lays its groups into horizontal
// rows: a group joins the current row only when it is marked besidePrevious and a row already
// exists, so the first group always opens a row. For example, groups A (not beside), B (beside)
// and C (not beside) give rows [A, B] and [C]. Each group's stretch in its row is its column
// count.
QWidget *PolicyScreen::buildTab(const ScreenTab &tab)
{
    switch (tab.kind) {
    case ScreenTab::Fields: {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        QHBoxLayout *row = nullptr;
        for (const ScreenGroup &g : tab.groups) {
            if (!row || !g.besidePrevious) {
                row = new QHBoxLayout;
                v->addLayout(row);
            }
            row->addWidget(buildGroup(g), g.columns);
        }
        // The trailing stretch keeps the rows packed at the top instead of spreading them over the
        // page height.
        v->addStretch(1);
        return page;
    }
    case ScreenTab::Memo: return buildMemoTab(tab);
    case ScreenTab::Fees: return buildFeesTab();
    case ScreenTab::UserFields: return buildUserFieldsTab();
    case ScreenTab::ChildGrid: return buildChildGrid(tab);
    }
    // Reached only for a kind the switch does not handle; such a tab shows an empty page.
    return new QWidget;
}

// A memo page puts the memo editor and the tab's note side by side, with the editor taking three
// of every four parts of the width.
QWidget *PolicyScreen::buildMemoTab(const ScreenTab &tab)
{
    auto *page = new QWidget;
    auto *h = new QHBoxLayout(page);
    QWidget *memo = makeFieldEditor(tab.memo, page);
    // Lifts any height cap on the editor so the memo can fill the page height.
    memo->setMaximumHeight(QWIDGETSIZE_MAX);
    h->addWidget(memo, 3);
    auto *note = new QLabel(tab.note, page);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    h->addWidget(note, 1);
    return page;
}

// Builds the user-defined page: two check boxes and two line edits bound to the BUSERDEFINED and
// SUSERDEFINED fields, two captions kept as members, and a notes memo bound to POLICYNOTES with
// live spelling.
QWidget *PolicyScreen::buildUserFieldsTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    m_ud1 = new QCheckBox(QStringLiteral("1. User Defined Check 1"), page);
    m_ud1->setObjectName(QStringLiteral("UD1"));
    m_binder->bind(m_ud1, QStringLiteral("BUSERDEFINED1"));
    m_ud2 = new QCheckBox(QStringLiteral("2. User Defined Check 2"), page);
    m_ud2->setObjectName(QStringLiteral("UD2"));
    m_binder->bind(m_ud2, QStringLiteral("BUSERDEFINED2"));
    m_ud3 = new QLabel(QStringLiteral("3. User Defined Text 1"), page);
    m_ud3->setObjectName(QStringLiteral("UD3"));
    m_ud4 = new QLabel(QStringLiteral("4. User Defined Text 2"), page);
    m_ud4->setObjectName(QStringLiteral("UD4"));
    auto *text1 = new QLineEdit(page);
    text1->setObjectName(QStringLiteral("edUserText1"));
    m_binder->bind(text1, QStringLiteral("SUSERDEFINED1"));
    auto *text2 = new QLineEdit(page);
    text2->setObjectName(QStringLiteral("edUserText2"));
    m_binder->bind(text2, QStringLiteral("SUSERDEFINED2"));
    auto *notes = new QPlainTextEdit(page);
    notes->setObjectName(QStringLiteral("memPolicyNotes"));
    // Tab moves focus out of the notes rather than inserting a tab character.
    notes->setTabChangesFocus(true);
    m_binder->bind(notes, QStringLiteral("POLICYNOTES"));
    // A spell checker is made each time the page is built, with its personal word file chosen by
    // the current user's producer code. The LiveSpelling object is parented to the notes editor,
    // so it is destroyed with it.
    auto checker = std::make_shared<SpellChecker>(SpellChecker::defaultDictionaryFolders(), QStringLiteral("en_US"),
                                                  SpellChecker::personalWordsFileFor(grUser.ProducerCode));
    new LiveSpelling(notes, checker, notes);
    grid->addWidget(m_ud1, 0, 0);
    grid->addWidget(m_ud2, 0, 1);
    grid->addWidget(m_ud3, 1, 0);
    grid->addWidget(text1, 1, 1);
    grid->addWidget(m_ud4, 2, 0);
    grid->addWidget(text2, 2, 1);
    // The notes caption sits at the top of column 2 and the memo spans rows 1 to 3 there. Row 3
    // and column 2 take the spare space.
    grid->addWidget(new QLabel(QStringLiteral("Notes:"), page), 0, 2);
    grid->addWidget(notes, 1, 2, 3, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);
    return page;
}

// Builds a grid over one of the data module's datasets, reached through the tab's member pointer.
// With no member pointer, or a null dataset, the page stays empty. Names drop the first two
// characters of the tab's object name, so a tab named "tsDrivers" gives "grdDrivers" and
// "navDrivers".
QWidget *PolicyScreen::buildChildGrid(const ScreenTab &tab)
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    Dataset *ds = tab.dataset ? m_dm.*tab.dataset : nullptr;
    if (!ds)
        return page;
    auto *grid = new QTableView(page);
    grid->setObjectName(QStringLiteral("grd") + tab.objectName.mid(2));
    auto *model = new DatasetModel(*ds, grid);
    model->setColumns(tab.columns);
    for (int i = 0; i < tab.captions.size(); ++i)
        model->setHeaderData(i, Qt::Horizontal, tab.captions[i]);
    grid->setModel(model);
    model->followSelection(grid->selectionModel());
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setDefaultSectionSize(20);
    if (tab.readOnly)
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The screen filters the grid's events, and the "childTab" property plus m_childGrids let the
    // screen find its child grids later.
    grid->installEventFilter(this);
    grid->setProperty("childTab", true);
    m_childGrids << grid;
    // Read-only tabs get no navigator. Editable ones get every navigator button except Edit.
    if (!tab.readOnly) {
        auto *nav = new DatasetNavigator(*ds, DatasetNavigator::Buttons(DatasetNavigator::All) & ~DatasetNavigator::Buttons(DatasetNavigator::Edit), page);
        nav->setObjectName(QStringLiteral("nav") + tab.objectName.mid(2));
        v->addWidget(nav);
    }
    v->addWidget(grid, 1);
    return page;
}

// Builds the fees page. The navigator and fee grid exist only when fees() returns a dataset. The
// Post button and the legend are always built. Names use the description prefix, so a prefix
// "Auto" gives "navAutoFees" and "grdAutoFees". Column 0 edits the fee type through a combo box of
// FeeTypeChoices.
QWidget *PolicyScreen::buildFeesTab()
{
    auto *page = new QWidget;
    auto *h = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    Dataset *feeSet = fees();
    if (feeSet) {
        auto *nav = new DatasetNavigator(*feeSet, DatasetNavigator::Moves | DatasetNavigator::Insert
                                                      | DatasetNavigator::Delete | DatasetNavigator::Post,
                                         page);
        nav->setObjectName(QStringLiteral("nav") + m_description.prefix + QStringLiteral("Fees"));
        left->addWidget(nav);
        m_feeGrid = new QTableView(page);
        m_feeGrid->setObjectName(QStringLiteral("grd") + m_description.prefix + QStringLiteral("Fees"));
        m_feeModel = new PolicyFeeModel(*feeSet, m_feeGrid);
        m_feeGrid->setModel(m_feeModel);
        m_feeModel->followSelection(m_feeGrid->selectionModel());
        m_feeGrid->setItemDelegateForColumn(0, new ComboBoxDelegate(FeeTypeChoices(), m_feeGrid));
        m_feeGrid->verticalHeader()->setDefaultSectionSize(20);
        m_feeGrid->horizontalHeader()->setStretchLastSection(true);
        m_feeGrid->setColumnWidth(0, 150);
        m_feeGrid->installEventFilter(this);
        left->addWidget(m_feeGrid, 1);
        // The Post button state is recomputed whenever the current cell, the fee data or the whole
        // model changes.
        connect(m_feeGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updatePostButton(); });
        connect(m_feeModel, &QAbstractItemModel::dataChanged, this, [this] { updatePostButton(); });
        connect(m_feeModel, &QAbstractItemModel::modelReset, this, [this] { updatePostButton(); });
    }
    h->addLayout(left, 3);
    auto *right = new QVBoxLayout;
    m_btnPostFees = new QPushButton(QStringLiteral("Post"), page);
    m_btnPostFees->setObjectName(QStringLiteral("btnPostFees"));
    // Starts disabled until updatePostButton enables it. Without a fee dataset none of its update
    // connections exist.
    m_btnPostFees->setEnabled(false);
    connect(m_btnPostFees, &QPushButton::clicked, this, &PolicyScreen::btnPostFeesClick);
    right->addWidget(m_btnPostFees);
    right->addWidget(new QLabel(QStringLiteral("to Reconciliation data"), page));
    m_legend = new QTextBrowser(page);
    m_legend->setObjectName(QStringLiteral("memFeeLegend"));
    m_legend->setPlainText(FeeLegendText());
    // Keeps the read-only legend out of the Tab order.
    m_legend->setFocusPolicy(Qt::NoFocus);
    right->addWidget(m_legend, 1);
    h->addLayout(right, 1);
    return page;
}

} // namespace zqx
