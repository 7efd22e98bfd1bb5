/*
 * Shows a query's result table as a dialog: a ribbon of output, label, grouping and jump buttons
 * above a filter box, a group-by combo, a tree view and a row-count status bar. The window owns
 * the table, which QueryResultModel wraps, and GridProxy wraps that for filtering and sorting.
 * Choosing a group column switches the view to a QStandardItemModel rebuilt from the proxy's rows;
 * "(no grouping)" switches back to the proxy. visibleColumns, shownSourceRows and visibleTable
 * turn what the view currently shows into table indices for the output methods. done() removes the
 * label work file and deletes a window held in HiddenQueryGrid unless it closes with the hide or
 * free result.
 */
#include "QueryGridWindow.h"
#include "LabelDialogs.h"
#include "PrintOutput.h"
#include "QueryResultModel.h"

#include "correspondence/BuiltInQuery.h"
#include "correspondence/GridReport.h"
#include "correspondence/HandOffFiles.h"
#include "correspondence/MailingLabels.h"

#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "core/app/Utils.h"
#include "core/ui/FormHelpers.h"
#include "platform/DesktopLauncher.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zqx::correspondence::ui {

namespace {

// Filters on every column's shown text and sorts by the values themselves.
class GridProxy : public QSortFilterProxyModel
{
public:
    // lessThan compares Qt::UserRole data, so sorting follows the model's underlying values rather
    // than their formatted display text.
    GridProxy(QueryResultModel *model, QObject *parent)
        : QSortFilterProxyModel(parent)
        , m_model(model)
    {
        setSourceModel(model);
        setSortRole(Qt::UserRole);
    }
    // The filter text is set directly by the filter box handler, which then calls invalidate.
    // Setting it alone does not refilter.
    QString needle;

protected:
    // A row stays when any column's shown text contains the needle, ignoring case; an empty needle
    // keeps every row. For example, the needle "smi" keeps a row whose Last column shows "Smith".
    // The row is a source row, as the model's text() expects.
    bool filterAcceptsRow(int row, const QModelIndex &) const override
    {
        if (needle.isEmpty())
            return true;
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (m_model->text(row, c).contains(needle, Qt::CaseInsensitive))
                return true;
        return false;
    }
    // Null values sort before non-null ones, and equal values are never less than each other. When
    // QVariant cannot order a pair, the cells' shown text is compared in a locale-aware way.
    // Otherwise the result is whether a compares Less.
    bool lessThan(const QModelIndex &a, const QModelIndex &b) const override
    {
        const QVariant va = a.data(Qt::UserRole);
        const QVariant vb = b.data(Qt::UserRole);
        if (va.isNull() != vb.isNull())
            return va.isNull();
        const int order = QVariant::compare(va, vb) == QPartialOrdering::Less ? -1 : 1;
        if (QVariant::compare(va, vb) == QPartialOrdering::Equivalent)
            return false;
        if (QVariant::compare(va, vb) == QPartialOrdering::Unordered)
            return m_model->text(a.row(), a.column()).localeAwareCompare(m_model->text(b.row(), b.column())) < 0;
        return order < 0;
    }

private:
    QueryResultModel *m_model;
};

// The minimum width is fixed at the size hint, so a crowded ribbon row cannot shrink the button
// below its caption.
QToolButton *ribbonButton(const QString &name, const QString &caption, const QString &hint, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setMinimumWidth(b->sizeHint().width());
    return b;
}

// Puts the buttons in one row above a centred, disabled (greyed) title label, forming one ribbon
// group.
QWidget *ribbonGroup(const QString &title, const QList<QToolButton *> &buttons, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(4, 0, 4, 0);
    auto *row = new QHBoxLayout;
    for (QToolButton *b : buttons)
        row->addWidget(b);
    v->addLayout(row);
    auto *label = new QLabel(title, box);
    label->setAlignment(Qt::AlignHCenter);
    label->setEnabled(false);
    v->addWidget(label);
    return box;
}

} // namespace

// Captions in the short-code list are upper-cased whatever their case, so "lob" becomes "LOB". The
// two exact PS captions are returned unchanged. Everything else goes through ProperCase.
QString QueryGridWindow::headerText(const QString &caption)
{
    static const QStringList capitals{QStringLiteral("CSR"), QStringLiteral("AS"), QStringLiteral("PS"),
                                      QStringLiteral("VS"), QStringLiteral("LOB")};
    if (capitals.contains(caption, Qt::CaseInsensitive))
        return caption.toUpper();
    if (caption == QLatin1String("PS (Fire)") || caption == QLatin1String("PS (Auto)"))
        return caption;
    return ProperCase(caption);
}

// m_table is moved in before the model is built, because QueryResultModel is handed its address.
QueryGridWindow::QueryGridWindow(QueryResultTable table, int queryId, const QString &caption, QueryGridHooks hooks,
                                 QWidget *parent)
    : QDialog(parent)
    , m_table(std::move(table))
    , m_queryId(queryId)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("dlgQueryViewGrid"));
    // An empty caption shows as "-".
    setWindowTitle(caption.isEmpty() ? QStringLiteral("-") : caption);
    setMinimumWidth(550);
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    auto *ribbon = new QWidget(this);
    ribbon->setObjectName(QStringLiteral("rbnTabQueryOutput"));
    auto *ribbonRow = new QHBoxLayout(ribbon);
    ribbonRow->setContentsMargins(0, 0, 0, 0);

    auto *print = ribbonButton(QStringLiteral("dxBarLgBtnPrintReport"), QStringLiteral("Print Report"), {}, this);
    auto *labels = ribbonButton(QStringLiteral("dxBarLgBtnPrintLabels"), QStringLiteral("Print Mailing Labels"), {},
                                this);
    auto *exportButton = ribbonButton(QStringLiteral("dxBarLgBtnExport"), QStringLiteral("Export"),
                                      QStringLiteral("Export to CSV, Excel, or text file."), this);
    auto *merge = ribbonButton(QStringLiteral("dxBarBtn_MailMerge"), QStringLiteral("Mail Merge"),
                               QStringLiteral("Word Processor Mail Merge"), this);
    auto *sms = ribbonButton(QStringLiteral("dxBarBtnSMStext"), QStringLiteral("Text Messages"), {}, this);
    auto *labelType = ribbonButton(QStringLiteral("dxBarLgBtnLblType"), QStringLiteral("Avery\u00ae Label Type"), {},
                                   this);
    auto *traversal = ribbonButton(QStringLiteral("dxBarLgBtnTraversal"), QStringLiteral("Column Traversal"), {},
                                   this);
    // Compress stays disabled until a group column is chosen; rebuildGroups turns it on or off.
    m_compress = ribbonButton(QStringLiteral("dxbrlrgbtnGrouping"), QStringLiteral("Compress or Expand"), {}, this);
    m_compress->setEnabled(false);
    auto *goReturn = ribbonButton(QStringLiteral("btnGoAndReturn"), QStringLiteral("Jump && Return"),
                                  QStringLiteral("Jumps to selected account. Ctrl+Q returns here, as you left it."),
                                  this);
    // Ctrl+J triggers Jump & Return. Jump & Close has no shortcut.
    goReturn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    auto *goClose = ribbonButton(QStringLiteral("btnGoAndClose"), QStringLiteral("Jump && Close"),
                                 QStringLiteral("Jumps to selected account. Ctrl+Q Does NOT return here."), this);
    // A tool button shows "&&" as one ampersand as the ribbon did.
    m_groupBy = new QComboBox(this);
    // Index 0 is "(no grouping)", so combo index i stands for table column i-1. shownSourceRows
    // and rebuildGroups both apply this offset.
    m_groupBy->setObjectName(QStringLiteral("cbGroupBy"));
    m_groupBy->addItem(QStringLiteral("(no grouping)"));
    for (const QString &c : std::as_const(m_table.captions))
        m_groupBy->addItem(headerText(c));

    ribbonRow->addWidget(
        ribbonGroup(QStringLiteral("Query Output"), {print, labels, exportButton, merge, sms}, ribbon));
    ribbonRow->addWidget(ribbonGroup(QStringLiteral("Label Preference"), {labelType, traversal}, ribbon));
    ribbonRow->addWidget(ribbonGroup(QStringLiteral("Grouping"), {m_compress}, ribbon));
    m_jumpGroup = ribbonGroup(QStringLiteral("Jump To Account"), {goReturn, goClose}, ribbon);
    m_jumpGroup->setObjectName(QStringLiteral("dxBarNavigator"));
    // The jump group stays hidden until setJumpGroupVisible shows it, and the double-click
    // reminder appears only while it is shown.
    m_jumpGroup->setVisible(false);
    ribbonRow->addWidget(m_jumpGroup);
    ribbonRow->addStretch();
    layout->addWidget(ribbon);

    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("edFilter"));
    m_filter->setPlaceholderText(QStringLiteral("Filter: show rows containing..."));
    m_filter->setClearButtonEnabled(true);
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(m_filter, 1);
    filterRow->addWidget(new QLabel(QStringLiteral("Group by:"), this));
    filterRow->addWidget(m_groupBy);
    layout->addLayout(filterRow);

    // Three models: QueryResultModel over m_table (given the yes/no column names for the
    // connection), GridProxy over it for the flat view, and m_groups, which is filled only when
    // grouping.
    m_model = new QueryResultModel(&m_table, QueryResultModel::yesNoNames(m_hooks.connectionName), this);
    m_proxy = new GridProxy(m_model, this);
    m_groups = new QStandardItemModel(this);
    m_view = new QTreeView(this);
    m_view->setObjectName(QStringLiteral("cxGrid1"));
    m_view->setModel(m_proxy);
    m_view->setRootIsDecorated(false);
    m_view->setSortingEnabled(true);
    // A sort column of -1 starts the view unsorted, in table order, while header clicks can still
    // sort it.
    m_view->sortByColumn(-1, Qt::AscendingOrder);
    m_view->setUniformRowHeights(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_view, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("dxRibbonStatusBar1"));
    status->setSizeGripEnabled(false);
    m_rowPanel = new QLabel(status);
    m_rowPanel->setObjectName(QStringLiteral("rowPanel"));
    m_rowPanel->setMinimumWidth(150);
    m_rowPanel->setAlignment(Qt::AlignCenter);
    status->addWidget(m_rowPanel);
    status->addWidget(new QLabel(QStringLiteral("  AS = Accnt Status  /   PS = Pol Status  /  VS = Veh Status /    "
                                                "     Dbl-Click = Open selected account  /        Right-Click = "
                                                "Bulk Column Selection"),
                                 status),
                      1);
    layout->addWidget(status);

    connect(print, &QToolButton::clicked, this, &QueryGridWindow::printReport);
    connect(labels, &QToolButton::clicked, this, &QueryGridWindow::printLabels);
    connect(exportButton, &QToolButton::clicked, this, &QueryGridWindow::exportFile);
    connect(merge, &QToolButton::clicked, this, &QueryGridWindow::mailMerge);
    connect(sms, &QToolButton::clicked, this, &QueryGridWindow::textMessages);
    connect(labelType, &QToolButton::clicked, this, &QueryGridWindow::chooseLabelType);
    connect(traversal, &QToolButton::clicked, this, &QueryGridWindow::chooseTraversal);
    connect(m_compress, &QToolButton::clicked, this, &QueryGridWindow::toggleGroups);
    connect(goReturn, &QToolButton::clicked, this, &QueryGridWindow::jumpAndReturn);
    connect(goClose, &QToolButton::clicked, this, &QueryGridWindow::jumpAndClose);
    // The order matters here. The proxy is refiltered first, because rebuildGroups and the row
    // count both read the proxy's rows.
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString &text) {
        static_cast<GridProxy *>(m_proxy)->needle = text;
        m_proxy->invalidate();
        rebuildGroups();
        updateStatus();
    });
    connect(m_groupBy, &QComboBox::currentIndexChanged, this, [this] { rebuildGroups(); });
    // Sorting the proxy emits layoutChanged. Regrouping then carries the new order into each
    // group; the flat view needs nothing.
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, [this] {
        if (m_groupBy->currentIndex() > 0)
            rebuildGroups();
    });
    // A double-click never jumps. It only shows a reminder, and only while the jump buttons are
    // visible.
    connect(m_view, &QTreeView::doubleClicked, this, [this] {
        if (!m_jumpGroup->isHidden())
            ZQXTaskDlg(QStringLiteral("Please use the Jump buttons in the above ribbon to immediately jump to the "
                                      "selected account.\r\n\r\nNOTE: Ctrl+Q returns to this Query preserving your "
                                      "position, filter, sort, and column selections. (Jump & Return button only - "
                                      "red push-pin)."),
                       mtWarning, tcbOk, QStringLiteral("Important"), QStringLiteral("Use Jump Buttons"));
    });
    // The menu is built anew on each request. Bulk actions cover every header section, followed by
    // one checkable entry per column, checked while that column is shown. Toggling an entry hides
    // or shows its column.
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("pmGridMenu"));
        QHeaderView *h = m_view->header();
        menu.addAction(QStringLiteral("Hide All Columns"), this, [h] {
            for (int c = 0; c < h->count(); ++c)
                h->setSectionHidden(c, true);
        });
        menu.addAction(QStringLiteral("Show All Columns"), this, [h] {
            for (int c = 0; c < h->count(); ++c)
                h->setSectionHidden(c, false);
        });
        menu.addAction(QStringLiteral("Toggle All Clolumns"), this, [h] {
            for (int c = 0; c < h->count(); ++c)
                h->setSectionHidden(c, !h->isSectionHidden(c));
        });
        menu.addSeparator();
        for (int c = 0; c < h->count(); ++c) {
            QAction *a = menu.addAction(headerText(m_table.captions.value(c)));
            a->setCheckable(true);
            a->setChecked(!h->isSectionHidden(c));
            connect(a, &QAction::toggled, this, [h, c](bool on) { h->setSectionHidden(c, !on); });
        }
        menu.exec(m_view->viewport()->mapToGlobal(pos));
    });
    // The connection is tied to the current selection model. setModel replaces that model, so
    // rebuildGroups connects again after each switch.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateStatus(); });

    // The log query is an unofficial copy: it is read here, not sent anywhere.
    if (m_queryId == 3001) {
        // Merge, traversal, label type, export and label printing are disabled for this query;
        // printing the report stays available.
        setWindowTitle(QStringLiteral("UNOFFICIAL ACTIVITY LOG (data may have been filtered)"));
        for (QToolButton *b : {merge, traversal, labelType, exportButton, labels})
            b->setEnabled(false);
    }
    // Text messages are enabled only for query ids 501 to 599. For example, 504 is enabled and
    // 3001 is not.
    sms->setEnabled(m_queryId > 500 && m_queryId < 600);
    updateStatus();
}

QueryGridWindow::~QueryGridWindow() = default;

void QueryGridWindow::setJumpGroupVisible(bool visible)
{
    m_jumpGroup->setVisible(visible);
}

// Each column is as wide as its header text plus 24 px, widened to the widest text in the first 25
// table rows plus 16 px. For example, a 60 px header and a 120 px widest cell give 136. The window
// gets the total plus 40 when that is narrower than the main window, the main window's width
// otherwise, and never less than 550. Its height follows the main window, or 700 with none.
void QueryGridWindow::applyColumnWidths()
{
    QHeaderView *h = m_view->header();
    QFontMetrics fm(m_view->font());
    int sum = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        int w = fm.horizontalAdvance(headerText(m_table.captions.value(c))) + 24;
        for (int r = 0; r < std::min(25, m_model->rowCount()); ++r)
            w = std::max(w, fm.horizontalAdvance(m_model->text(r, c)) + 16);
        // For query 3001, column 15 is fixed at 350 px. Under the named vehicles title, every
        // column after the first gets 10 px more.
        if (m_queryId == 3001 && c == 15)
            w = 350;
        if (windowTitle() == QLatin1String("Vehicles Active but Policies Not") && c > 0)
            w += 10;
        h->resizeSection(c, w);
        sum += w;
    }
    QWidget *main = mainWindow();
    const int mainWidth = main ? main->width() : 1200;
    resize(sum + 40 < mainWidth ? std::max(sum + 40, 550) : std::max(mainWidth, 550),
           main ? main->height() : 700);
}

// Sizing and centring happen only on the first show. A grid shown again keeps the user's widths
// and position.
void QueryGridWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    applyColumnWidths();
    CenterFormOnMainForm(this);
}

void QueryGridWindow::done(int result)
{
    // The label work file is this window's; hand-off files belong to the
    // word processor, which may not have read them yet.
    QFile::remove(QDir(paths::userDataDir()).filePath(QStringLiteral("ZQXLabels.txt")));
    QDialog::done(result);
    // Deletion happens only for the window currently held in HiddenQueryGrid and only for results
    // other than hide and free. The holder is cleared before deleteLater, so it never points at a
    // window scheduled for deletion.
    if (result != kQueryGridFreeResult && result != kQueryGridHideResult && HiddenQueryGrid == this) {
        HiddenQueryGrid.clear();
        deleteLater();
    }
}

// Walks the header sections in visual order and returns the logical indices of the shown ones, so
// a moved column keeps its on-screen place in outputs. For example, with columns A, B, C, where C
// is dragged first and B is hidden, the result is [2, 0].
QList<int> QueryGridWindow::visibleColumns() const
{
    QList<int> columns;
    const QHeaderView *h = m_view->header();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!h->isSectionHidden(logical))
            columns << logical;
    }
    return columns;
}

// Returns source rows in the proxy's filter and sort order. When grouping, they are stable-sorted
// by the group column's text, so each group stays together and keeps its sort order. currentRow
// returns positions in this list.
QList<int> QueryGridWindow::shownSourceRows() const
{
    QList<int> rows;
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        rows << m_proxy->mapToSource(m_proxy->index(r, 0)).row();
    const int group = m_groupBy->currentIndex() - 1;
    if (group >= 0)
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            return m_model->text(a, group).localeAwareCompare(m_model->text(b, group)) < 0;
        });
    return rows;
}

// Yes/no columns are exported as the model's shown text. All other columns are exported as raw
// values.
ExportTable QueryGridWindow::visibleTable() const
{
    ExportTable t;
    const QList<int> columns = visibleColumns();
    for (int c : columns)
        t.captions << headerText(m_table.captions.value(c));
    for (int r : shownSourceRows()) {
        QVariantList row;
        for (int c : columns) {
            const QVariant v = m_table.rows.at(r).value(c);
            row << (m_model->isYesNo(c) ? QVariant(m_model->text(r, c)) : v);
        }
        t.rows << row;
    }
    return t;
}

void QueryGridWindow::rebuildGroups()
{
    const int group = m_groupBy->currentIndex() - 1;
    m_compress->setEnabled(group >= 0);
    // A new model resets the header: the user's widths and hidden columns stay.
    QList<int> widths;
    QList<bool> hidden;
    for (int c = 0; c < m_view->header()->count(); ++c) {
        widths << m_view->header()->sectionSize(c);
        hidden << m_view->header()->isSectionHidden(c);
    }
    auto restoreHeader = [this, widths, hidden] {
        for (int c = 0; c < widths.size() && c < m_view->header()->count(); ++c) {
            m_view->header()->resizeSection(c, widths.at(c));
            m_view->header()->setSectionHidden(c, hidden.at(c));
        }
    };
    // With no group column, the view goes back to the proxy only if it is not already there, and
    // sorting is enabled again.
    if (group < 0) {
        if (m_view->model() != m_proxy) {
            m_view->setModel(m_proxy);
            restoreHeader();
            m_view->setRootIsDecorated(false);
            m_view->setSortingEnabled(true);
            connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateStatus(); });
        }
        return;
    }
    // Group parents are keyed by the group column's shown text, and the first row with a given
    // text creates its parent. Because shownSourceRows has already sorted by that text, the
    // parents appear in sorted order.
    m_groups->clear();
    QStringList headers;
    for (const QString &c : std::as_const(m_table.captions))
        headers << headerText(c);
    m_groups->setHorizontalHeaderLabels(headers);
    QMap<QString, QStandardItem *> parents;
    for (int r : shownSourceRows()) {
        const QString key = m_model->text(r, group);
        QStandardItem *&parent = parents[key];
        if (!parent) {
            parent = new QStandardItem(headerText(m_table.captions.value(group)) + QStringLiteral(" : ") + key);
            m_groups->appendRow(parent);
        }
        QList<QStandardItem *> items;
        for (int c = 0; c < m_model->columnCount(); ++c) {
            // Yes/no cells become check boxes, checked only when the raw value is exactly "Y".
            // Each item stores its source row under UserRole+1, which currentRow reads back.
            auto *item = new QStandardItem(m_model->isYesNo(c) ? QString() : m_model->text(r, c));
            if (m_model->isYesNo(c)) {
                item->setCheckable(true);
                item->setCheckState(m_table.rows.at(r).value(c).toString() == QLatin1String("Y") ? Qt::Checked
                                                                                                : Qt::Unchecked);
            }
            item->setData(r, Qt::UserRole + 1);
            items << item;
        }
        parent->appendRow(items);
    }
    if (m_view->model() != m_groups) {
        // Sorting is off in the grouped view, because its order comes from shownSourceRows.
        m_view->setSortingEnabled(false);
        m_view->setModel(m_groups);
        restoreHeader();
        m_view->setRootIsDecorated(true);
        connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateStatus(); });
    }
    for (int p = 0; p < m_groups->rowCount(); ++p)
        m_view->setFirstColumnSpanned(p, QModelIndex(), true);
    m_view->expandAll(); // groups always open at first
    m_collapsed = false;
}

void QueryGridWindow::toggleGroups()
{
    // Does nothing in the flat view. In the grouped view it alternates between expanding and
    // collapsing every group.
    if (m_view->model() != m_groups)
        return;
    if (m_collapsed)
        m_view->expandAll();
    else
        m_view->collapseAll();
    m_collapsed = !m_collapsed;
}

// Returns a position in shownSourceRows, not a source row. In the flat view that is the proxy row
// itself. In the grouped view the stored source row is looked up; a group header stores none and
// gives -1.
int QueryGridWindow::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return -1;
    if (m_view->model() == m_proxy)
        return current.row();
    const QVariant source = current.siblingAtColumn(0).data(Qt::UserRole + 1);
    return source.isValid() ? int(shownSourceRows().indexOf(source.toInt())) : -1;
}

QString QueryGridWindow::statusText() const
{
    // Positions are shown 1-based, so position 4 of 20 filtered rows reads "5 of 20" and no
    // current row reads "0 of 20". The total is the proxy's filtered count, even when grouped.
    return QString::number(currentRow() + 1) + QStringLiteral(" of ") + QString::number(m_proxy->rowCount());
}

void QueryGridWindow::updateStatus()
{
    m_rowPanel->setText(statusText());
}

} // namespace zqx::correspondence::ui
