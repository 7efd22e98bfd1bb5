/*
 * Builds the navigator's tool buttons from a fixed table, keeping only those whose flag was
 * passed, and sends each click to run, which calls the matching dataset operation. The enabled
 * state of every button is recomputed by updateButtons, both after each run and from the observer
 * callbacks for current-row changes, resets, inserts and removals. A QPointer to the dataset
 * guards the destructor and updateButtons once the dataset is destroyed. Operation failures go to
 * the error handler, except SilentAbort, which is swallowed.
 */
#include "core/ui/DatasetNavigator.h"

#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/data/SilentAbort.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace zqx {

namespace {

// One table row per button: its flag, object name, tooltip, and either a standard style icon or a
// text glyph.
struct ButtonDef
{
    DatasetNavigator::Button which;
    const char *name;
    const char *hint;
    QStyle::StandardPixmap icon;
    const char *text; // for the buttons the style has no picture for
};

// The constructor walks this table in order, so the order here is the left-to-right order of the
// buttons. Entries with text carry SP_CustomBase only as a placeholder, since their text is used
// instead of an icon.
const ButtonDef kButtons[] = {
    {DatasetNavigator::First, "btnFirst", "First record", QStyle::SP_MediaSkipBackward, nullptr},
    {DatasetNavigator::Prior, "btnPrior", "Prior record", QStyle::SP_MediaSeekBackward, nullptr},
    {DatasetNavigator::Next, "btnNext", "Next record", QStyle::SP_MediaSeekForward, nullptr},
    {DatasetNavigator::Last, "btnLast", "Last record", QStyle::SP_MediaSkipForward, nullptr},
    {DatasetNavigator::Insert, "btnInsert", "Insert record", QStyle::SP_CustomBase, "+"},
    {DatasetNavigator::Delete, "btnDelete", "Delete record", QStyle::SP_CustomBase, "\u2212"},
    {DatasetNavigator::Edit, "btnEdit", "Edit record", QStyle::SP_CustomBase, "\u25B2"},
    {DatasetNavigator::Post, "btnPost", "Post edit", QStyle::SP_DialogApplyButton, nullptr},
    {DatasetNavigator::Cancel, "btnCancel", "Cancel edit", QStyle::SP_DialogCancelButton, nullptr},
    {DatasetNavigator::Refresh, "btnRefresh", "Refresh data", QStyle::SP_BrowserReload, nullptr},
};

// Edit and Insert both mean an unposted record exists, which is what enables Post and Cancel and
// disables Edit and Delete.
bool editing(const Dataset &ds)
{
    return ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert;
}

} // namespace

DatasetNavigator::DatasetNavigator(Dataset &dataset, Buttons buttons, QWidget *parent)
    : QWidget(parent)
    , m_dataset(dataset)
{
    // The QPointer becomes null when the dataset is destroyed, so the destructor then skips
    // removeObserver and updateButtons does nothing.
    m_datasetAlive = &dataset;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (const ButtonDef &def : kButtons) {
        // Buttons not in the flags are never created, so button() returns nullptr for them and
        // setHint ignores them.
        if (!buttons.testFlag(def.which))
            continue;
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(def.name));
        b->setToolTip(QLatin1String(def.hint));
        b->setAutoRaise(true);
        // Text takes precedence over the icon.
        if (def.text)
            b->setText(QString::fromUtf8(def.text));
        else
            b->setIcon(style()->standardIcon(def.icon));
        b->setIconSize(QSize(14, 14));
        // Capturing which by value gives each lambda its own button's operation.
        connect(b, &QToolButton::clicked, this, [this, which = def.which] { run(which); });
        row->addWidget(b);
        m_buttons.append({def.which, b});
    }
    // The stretch keeps the buttons packed at the left.
    row->addStretch(1);
    m_errorHandler = [](const std::exception &e) { ZQXShowMessage(QString::fromUtf8(e.what()), mtError); };
    dataset.addObserver(this);
    updateButtons();
}

DatasetNavigator::~DatasetNavigator()
{
    if (m_datasetAlive)
        m_dataset.removeObserver(this);
}

QToolButton *DatasetNavigator::button(Button which) const
{
    // A linear search over at most ten entries.
    for (const auto &[kind, b] : m_buttons)
        if (kind == which)
            return b;
    return nullptr;
}

void DatasetNavigator::setHint(Button which, const QString &hint)
{
    if (QToolButton *b = button(which))
        b->setToolTip(hint);
}

void DatasetNavigator::setErrorHandler(std::function<void(const std::exception &)> handler)
{
    m_errorHandler = std::move(handler);
}

void DatasetNavigator::updateButtons()
{
    if (!m_datasetAlive)
        return;
    const Dataset &ds = m_dataset;
    const bool active = ds.isActive();
    // Example: an active dataset with no rows gives rows false, which turns off the moves, Delete
    // and Edit, while Insert stays on unless the dataset is read-only.
    const bool rows = active && !ds.isEmpty();
    const bool inEdit = active && editing(ds);
    const bool canModify = active && !ds.isReadOnly();
    for (const auto &[kind, b] : m_buttons) {
        bool on = false;
        switch (kind) {
        case First:
        case Prior: on = rows && !ds.bof(); break;
        case Next:
        case Last: on = rows && !ds.eof(); break;
        case Insert: on = canModify; break;
        case Delete: on = canModify && rows && !inEdit; break;
        case Edit: on = canModify && rows && !inEdit; break;
        case Post:
        case Cancel: on = inEdit; break;
        case Refresh: on = active; break;
        default: break;
        }
        b->setEnabled(on);
    }
}

void DatasetNavigator::run(Button which)
{
    try {
        Dataset &ds = m_dataset;
        switch (which) {
        case First: ds.first(); break;
        case Prior: ds.prior(); break;
        case Next: ds.next(); break;
        case Last: ds.last(); break;
        case Insert:
            // An empty confirm function means there is no question, and the operation runs.
            if (!confirmInsert || confirmInsert())
                ds.insert();
            break;
        case Delete:
            if (!confirmDelete || confirmDelete())
                ds.deleteRecord();
            break;
        case Edit: ds.edit(); break;
        case Post: ds.post(); break;
        case Cancel: ds.cancel(); break;
        case Refresh:
            ds.checkBrowseMode();
            ds.refresh();
            break;
        default: break;
        }
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        // An empty handler, set through setErrorHandler, means failures are dropped.
        if (m_errorHandler)
            m_errorHandler(e);
    }
    // This runs after success, failure or a silent abort alike, because state changes such as
    // entering edit are not among the callbacks this class observes.
    updateButtons();
}

} // namespace zqx
