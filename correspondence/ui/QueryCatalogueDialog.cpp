/*
 * Lets the user pick a built-in query from a category tree, set the inputs that query takes and
 * run it into a query grid window. Clicking a node asks queryInputs which inputs apply and enables
 * only those, and choices() reads them back. runSelected builds the SQL, loads the result behind a
 * progress dialog and shows the grid modally. On each show, titles are refreshed from captions
 * read through the hooks' connection. A grid closed with the hide result is kept in
 * HiddenQueryGrid instead of being deleted.
 */
#include "QueryCatalogueDialog.h"

#include "correspondence/QueryCatalogue.h"

#include "core/app/MessageService.h"
#include "core/ui/FormHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zqx::correspondence::ui {

namespace {
// Month names for the combo box: index 0 is month 1, so the index and getNextMonth() convert with
// a step of one.
const QStringList kMonths{QStringLiteral("January"), QStringLiteral("Feburary"), QStringLiteral("March"),
                          QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                          QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                          QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
}

QueryCatalogueDialog::QueryCatalogueDialog(QueryGridHooks hooks, bool queriesRight, QWidget *parent)
    : QDialog(parent)
    , m_hooks(std::move(hooks))
    , m_right(queriesRight)
{
    setObjectName(QStringLiteral("dlgQueries"));
    setWindowTitle(QStringLiteral("Queries"));
    // Cleared on each construction, so SQL left in the shared query state by an earlier run is not
    // carried into this one.
    queryState().querySql.clear();

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Query Categories:"), this), 0, 0);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("QueryTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumSize(380, 420);
    m_tree->setMouseTracking(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const CatalogueCategory &category : queryCatalogue()) {
        // Category nodes store 0 as their id, which is how the rest of the dialog tells them apart
        // from queries. Query nodes store their id and, in UserRole + 1, their plain title, so
        // that showEvent can rebuild the text.
        auto *node = new QTreeWidgetItem(m_tree, {category.title});
        node->setData(0, Qt::UserRole, 0);
        for (const CatalogueQuery &q : category.queries) {
            auto *child = new QTreeWidgetItem(node, {q.title});
            child->setData(0, Qt::UserRole, q.id);
            child->setData(0, Qt::UserRole + 1, q.title);
        }
    }
    // The tree is sorted by title, so the catalogue's own order is not what appears on screen.
    m_tree->sortItems(0, Qt::AscendingOrder);
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(0, Qt::AscendingOrder);
    layout->addWidget(m_tree, 1, 0, 8, 1);

    auto *side = new QVBoxLayout;
    auto *monthRow = new QHBoxLayout;
    m_monthLabel = new QLabel(QStringLiteral("Month:"), this);
    m_monthLabel->setObjectName(QStringLiteral("lblMonth"));
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("cboMonth"));
    m_month->addItems(kMonths);
    m_month->setMaxVisibleItems(12);
    monthRow->addWidget(m_monthLabel);
    monthRow->addWidget(m_month, 1);
    side->addLayout(monthRow);
    m_exclude = new QCheckBox(QStringLiteral("Exclude policy data (no duplicate accounts)"), this);
    m_exclude->setObjectName(QStringLiteral("ckExcludePolicyData"));
    side->addWidget(m_exclude);
    m_expand = new QCheckBox(QStringLiteral("Expanded Client Column (include address info)."), this);
    m_expand->setObjectName(QStringLiteral("chkExpandClient"));
    side->addWidget(m_expand);
    m_ageGroup = new QGroupBox(QStringLiteral("Age Range:"), this);
    m_ageGroup->setObjectName(QStringLiteral("gpAge"));
    auto *ages = new QHBoxLayout(m_ageGroup);
    m_minAge = new QLineEdit(QStringLiteral("35"), m_ageGroup);
    m_minAge->setObjectName(QStringLiteral("MinAge"));
    m_maxAge = new QLineEdit(QStringLiteral("75"), m_ageGroup);
    m_maxAge->setObjectName(QStringLiteral("MaxAge"));
    ages->addWidget(new QLabel(QStringLiteral("Min:"), m_ageGroup));
    ages->addWidget(m_minAge);
    ages->addWidget(new QLabel(QStringLiteral("Max:"), m_ageGroup));
    ages->addWidget(m_maxAge);
    side->addWidget(m_ageGroup);
    m_textGroup = new QGroupBox(QStringLiteral(" Contains Text: "), this);
    m_textGroup->setObjectName(QStringLiteral("gpUserText"));
    auto *textLayout = new QHBoxLayout(m_textGroup);
    m_text = new QLineEdit(m_textGroup);
    m_text->setObjectName(QStringLiteral("edUserText"));
    textLayout->addWidget(m_text);
    side->addWidget(m_textGroup);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lblHint"));
    m_hint->setWordWrap(true);
    m_hint->setMinimumHeight(80);
    m_hint->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    side->addWidget(m_hint);
    m_idLabel = new QLabel(this);
    m_idLabel->setObjectName(QStringLiteral("Label1"));
    side->addWidget(m_idLabel);
    side->addStretch();
    auto *note = new QLabel(QStringLiteral("NOTE: nearly all queries can be customized via filtering, sorting, and "
                                           "grouping.  Please consult user documentation."),
                            this);
    note->setObjectName(QStringLiteral("Label2"));
    note->setWordWrap(true);
    side->addWidget(note);
    auto *buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setEnabled(false);
    m_ok->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(close);
    side->addLayout(buttons);
    layout->addLayout(side, 0, 1, 9, 1);
    m_status = new QLabel(QString::fromLatin1(CatalogueInitialStatus), this);
    m_status->setObjectName(QStringLiteral("qInfo"));
    m_status->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_status, 9, 0, 1, 2);

    // All inputs start disabled and grey until a query node is clicked and asks for them.
    for (QWidget *w : {static_cast<QWidget *>(m_month), static_cast<QWidget *>(m_exclude),
                       static_cast<QWidget *>(m_minAge), static_cast<QWidget *>(m_maxAge),
                       static_cast<QWidget *>(m_text)})
        setInputEnabled(w, false);
    m_monthLabel->setEnabled(false);
    m_ageGroup->setEnabled(false);
    m_textGroup->setEnabled(false);
    // Preselects the coming month even though the box is disabled. For example, getNextMonth() of
    // 5 gives index 4, "May".
    m_month->setCurrentIndex(getNextMonth() - 1);

    // Moving to another node empties the text box and removes its length limit and validator, so
    // no setting from the previous query carries over. nodeClicked sets the box up again for the
    // new node.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        m_text->clear();
        m_text->setMaxLength(32767);
        m_text->setValidator(nullptr);
        setInputEnabled(m_text, false);
        m_textGroup->setEnabled(false);
    });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { nodeClicked(item); });
    // A double click on a category only updates the side panel; only query nodes, whose ids are
    // above 0, run.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        nodeClicked(item);
        if (item->data(0, Qt::UserRole).toInt() > 0)
            runSelected();
    });
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString &text) {
        // For query 316 only, typed text is turned into capitals while the cursor stays where the
        // user left it. The null check covers edits made while no node is current.
        if (m_tree->currentItem() && m_tree->currentItem()->data(0, Qt::UserRole).toInt() == 316) {
            const int pos = m_text->cursorPosition();
            m_text->setText(text.toUpper());
            m_text->setCursorPosition(pos);
        }
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { runSelected(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Disabled inputs also get a silver background and grey text through the style sheet, and enabled
// ones get white and black, so the look always follows the state set here.
void QueryCatalogueDialog::setInputEnabled(QWidget *w, bool on)
{
    w->setEnabled(on);
    w->setStyleSheet(on ? QStringLiteral("background: white; color: black;")
                        : QStringLiteral("background: silver; color: grey;"));
}

// Captions come from the database only when the hooks name a connection; without one, the built-in
// titles stay. The tree is sorted again because the new titles can change the order.
void QueryCatalogueDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterFormOnMainForm(this);
    if (m_hooks.connectionName.isEmpty())
        return;
    const CatalogueCaptions captions = readCatalogueCaptions(m_hooks.connectionName);
    for (int c = 0; c < m_tree->topLevelItemCount(); ++c) {
        QTreeWidgetItem *category = m_tree->topLevelItem(c);
        for (int i = 0; i < category->childCount(); ++i) {
            QTreeWidgetItem *node = category->child(i);
            const int id = node->data(0, Qt::UserRole).toInt();
            // The stored original title is passed to catalogueTitle each time, so showing the
            // dialog again starts from the same base rather than from a caption already applied.
            node->setText(0, catalogueTitle(id, node->data(0, Qt::UserRole + 1).toString(), captions));
        }
    }
    m_tree->sortItems(0, Qt::AscendingOrder);
    m_tree->setFocus();
}

// Returns a node from the first category whose text matches, with an empty category matching any.
// An id of 0 asks for the category node itself, so an empty category with id 0 gives the first
// top-level node; otherwise the category's child with that id is returned. Returns null when
// nothing matches.
QTreeWidgetItem *QueryCatalogueDialog::findNode(int id, const QString &category) const
{
    for (int c = 0; c < m_tree->topLevelItemCount(); ++c) {
        QTreeWidgetItem *cat = m_tree->topLevelItem(c);
        if (!category.isEmpty() && cat->text(0) != category)
            continue;
        if (id == 0)
            return cat;
        for (int i = 0; i < cat->childCount(); ++i)
            if (cat->child(i)->data(0, Qt::UserRole).toInt() == id)
                return cat->child(i);
    }
    return nullptr;
}

// Selects the node and updates the side panel the same way a user click would.
void QueryCatalogueDialog::selectNode(QTreeWidgetItem *item)
{
    m_tree->setCurrentItem(item);
    nodeClicked(item);
}

// Resets every input from queryInputs(id), including enabled state, defaults and limits, so each
// click leaves the panel as the chosen query expects. OK is enabled only for query nodes.
void QueryCatalogueDialog::nodeClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const int id = item->data(0, Qt::UserRole).toInt();
    const QueryInputs in = queryInputs(id);
    m_idLabel->setText(id > 0 ? QString::number(id) : QString());
    m_hint->setText(in.hint);
    m_textGroup->setTitle(in.textCaption);
    m_exclude->setText(QStringLiteral("Exclude policy data (no duplicate accounts)."));
    m_status->setText(in.status);

    setInputEnabled(m_month, in.month);
    m_monthLabel->setEnabled(in.month);
    // With no month input, index -1 leaves the combo blank, and choices() then reports month 0.
    if (in.month)
        m_month->setCurrentIndex(getNextMonth() - 1);
    else
        m_month->setCurrentIndex(-1);
    setInputEnabled(m_exclude, in.exclude);
    if (!in.exclude)
        m_exclude->setChecked(false);
    m_ageGroup->setEnabled(in.ages);
    setInputEnabled(m_minAge, in.ages);
    setInputEnabled(m_maxAge, in.ages);
    m_minAge->setText(in.ages ? QStringLiteral("35") : QString());
    m_maxAge->setText(in.ages ? QStringLiteral("75") : QString());
    m_textGroup->setEnabled(in.text);
    setInputEnabled(m_text, in.text);
    // A maximum length of 0 or less means the query sets no limit of its own, so 32767 is used,
    // the same value the node-change handler sets.
    m_text->setMaxLength(in.textMaxLength > 0 ? in.textMaxLength : 32767);
    m_ok->setEnabled(id > 0);
}

// Reads the whole panel into QueryChoices, whichever inputs are enabled. Ages that are not whole
// numbers fall back to 35 and 75; for example, an empty MinAge gives 35.
QueryChoices QueryCatalogueDialog::choices() const
{
    QueryChoices c;
    c.excludePolicyData = m_exclude->isChecked();
    c.expandClient = m_expand->isChecked();
    c.month = m_month->currentIndex() + 1;
    c.userText = m_text->text();
    bool ok = false;
    c.minAge = m_minAge->text().toInt(&ok);
    if (!ok)
        c.minAge = 35;
    c.maxAge = m_maxAge->text().toInt(&ok);
    if (!ok)
        c.maxAge = 75;
    return c;
}

// Returns 0 without showing a grid when the user lacks the queries right, no query node is
// current, GetQuerySQL returns nothing or loading throws. Otherwise it returns the grid's exec
// result.
int QueryCatalogueDialog::runSelected()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    const int id = item ? item->data(0, Qt::UserRole).toInt() : 0;
    if (!m_right || id <= 0)
        return 0;
    // The id is recorded in the shared query state before the SQL is built, even if building then
    // fails.
    queryState().currentQueryId = id;
    const std::optional<BuiltInQuery> query = GetQuerySQL(m_hooks.connectionName, id, choices());
    if (!query)
        return 0;
    QueryResultTable table;
    // A query over every policy of a large agency takes a while.
    ShowProgressDialog(QStringLiteral("Queries"), item->text(0));
    try {
        table = loadQueryResult(m_hooks.connectionName, *query);
        // The progress dialog is hidden on both paths, before any error message is shown.
        HideProgressDialog();
    } catch (const std::exception &e) {
        HideProgressDialog();
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk);
        return 0;
    }
    // The grid's parent is the dialog's parent, not the dialog itself, so a grid kept for later
    // outlives this dialog.
    auto *grid = new QueryGridWindow(std::move(table), id, item->text(0), m_hooks, parentWidget());
    grid->setJumpGroupVisible(true);
    const int result = grid->exec();
    if (result == kQueryGridHideResult) {
        // Kept as it is for Ctrl+Q; a grid kept before is replaced.
        if (HiddenQueryGrid && HiddenQueryGrid != grid)
            delete HiddenQueryGrid.data();
        HiddenQueryGrid = grid;
        grid->hide();
    } else {
        delete grid;
    }
    // A free or hide result also closes this dialog with accept; any other result leaves it open
    // for another query.
    if (result == kQueryGridFreeResult || result == kQueryGridHideResult)
        accept();
    return result;
}

} // namespace zqx::correspondence::ui
