// The dataset's field access (values, texts, field changes, finding a row by
// field values) and its links: the master, details following it, observers,
// the events' dispatch.
#include "Dataset.h"

#include "core/data/DatasetError.h"
#include "core/data/DatasetObserver.h"
#include "core/db/FirebirdColumns.h"
#include "core/data/PackedRow.h"
#include "core/db/ParsedSql.h"
#include "core/db/ScopedTransaction.h"
#include "core/data/SilentAbort.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <ibase.h>

#include <exception>
#include "core/data/DatasetInternal.h"

namespace zqx {

using namespace datasetdetail;

// ---------------------------------------------------------------- fields

DatasetField &Dataset::field(int index) const
{
    // Valid indexes run from 0 to fieldCount() - 1; anything else throws, whereas a missing name
    // given to findField yields nullptr instead.
    if (index < 0 || index >= fieldCount())
        throw DatasetError(QStringLiteral("%1 has no field number %2.").arg(label()).arg(index));
    return *m_fields[size_t(index)];
}

DatasetField &Dataset::field(const QString &name) const
{
    DatasetField *f = findField(name);
    if (!f)
        throw DatasetError(QStringLiteral("%1: field '%2' not found.").arg(label(), name));
    return *f;
}

DatasetField *Dataset::findField(const QString &name) const
{
    // The name is upper-cased before the lookup, so "name" and "NAME" reach the same field.
    const auto it = m_fieldIndex.constFind(name.toUpper());
    return it == m_fieldIndex.cend() ? nullptr : m_fields[size_t(*it)].get();
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const auto &f : m_fields)
        names << f->name();
    return names;
}

QVariant Dataset::activeValue(int index) const
{
    // Inside the calc-fields handler the values being computed win over every row and every state.
    if (m_calcValues)
        return m_calcValues->value(index);
    if (m_state == State::Inactive)
        return {};
    // m_displayRow is set only for the length of one displayTextAt or textAt call, so a get-text
    // handler reads the row being drawn rather than the current row.
    const int row = m_displayRow >= 0 ? m_displayRow : m_current;
    if (row < 0 || row >= fetchedRowCount())
        return {};
    // Only the current row has an edit buffer, so pending changes show before they are posted.
    if ((m_state == State::Edit || m_state == State::Insert) && row == m_current)
        return m_buffer.value(index);
    return PackedRow::valueAt(m_rows[size_t(row)], index);
}

QVariant Dataset::activeOldValue(int index) const
{
    const int row = m_displayRow >= 0 ? m_displayRow : m_current;
    // An edit exists only on the current row outside calc-fields; for any other row the old value
    // is the stored one.
    if (!m_calcValues && row == m_current) {
        if (m_state == State::Edit)
            return m_oldBuffer.value(index);
        if (m_state == State::Insert)
            return {};
    }
    return activeValue(index);
}

void Dataset::setFieldValue(DatasetField &field, const QVariant &value)
{
    // The value is converted first, so one that does not fit throws before the buffer or any flag
    // changes.
    const QVariant stored = DatasetField::toStored(field.kind(), field.scale(), value);
    const int i = field.index();
    if (m_state == State::CalcFields) {
        if (!field.isCalculated())
            throw DatasetError(QStringLiteral("%1: only calculated fields can be set while they are computed.")
                                   .arg(label()));
        (*m_calcValues)[i] = stored;
        return;
    }
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatasetError(QStringLiteral("%1 is not in edit or insert mode.").arg(label()));
    if (field.isCalculated())
        throw DatasetError(QStringLiteral("%1: the calculated field %2 cannot be changed.").arg(label(), field.name()));
    m_buffer[i] = stored;
    m_assigned[i] = true;
    m_modified = true;
    // Calculated fields are recomputed from the buffer before onChange runs, so the handler sees
    // them up to date.
    computeCalcFields(m_buffer);
    runFieldChange(field);
    notify([this](DatasetObserver &o) { o.rowChanged(*this, m_current); });
    // Only details linked on this field re-follow; with force false each requeries only when the
    // new master key differs from the one it last opened on.
    for (Dataset *detail : std::as_const(m_details))
        if (detail->m_link.masterField == field.name())
            detail->followMaster(false);
}

QString Dataset::fieldText(const DatasetField &field, bool displayText)
{
    QString text = DatasetField::formatStored(field.kind(), field.scale(), activeValue(field.index()));
    const auto it = m_fieldEvents.constFind(field.name());
    // The handler gets the formatted text and may replace it; displayText tells it whether the
    // text is for showing or for editing.
    if (it != m_fieldEvents.cend() && it->getText)
        it->getText(const_cast<DatasetField &>(field), text, displayText);
    return text;
}

void Dataset::runFieldChange(DatasetField &field)
{
    const auto it = m_fieldEvents.constFind(field.name());
    if (it != m_fieldEvents.cend() && it->onChange)
        it->onChange(field);
}

QVariant Dataset::valueAt(int row, int field) const
{
    if (row < 0 || row >= fetchedRowCount() || field < 0 || field >= fieldCount())
        return {};
    if ((m_state == State::Edit || m_state == State::Insert) && row == m_current)
        return m_buffer.value(field);
    return PackedRow::valueAt(m_rows[size_t(row)], field);
}

QString Dataset::displayTextAt(int row, int field)
{
    if (row < 0 || row >= fetchedRowCount() || field < 0 || field >= fieldCount())
        return {};
    // m_displayRow is restored on both the normal and the throwing path, and to its earlier value
    // rather than -1, so a failing handler or a nested call never leaves reads pointed at this
    // row.
    const int saved = m_displayRow;
    m_displayRow = row;
    QString text;
    try {
        text = fieldText(*m_fields[size_t(field)], true);
    } catch (...) {
        m_displayRow = saved;
        throw;
    }
    m_displayRow = saved;
    return text;
}

QString Dataset::textAt(int row, int field)
{
    if (row < 0 || row >= fetchedRowCount() || field < 0 || field >= fieldCount())
        return {};
    const int saved = m_displayRow;
    m_displayRow = row;
    QString text;
    try {
        text = fieldText(*m_fields[size_t(field)], false);
    } catch (...) {
        m_displayRow = saved;
        throw;
    }
    m_displayRow = saved;
    return text;
}

// ---------------------------------------------------------------- links and observers

void Dataset::rowChangedHere(bool forceDetails)
{
    // While controls are disabled the details are not moved now; the flag makes the outermost
    // enableControls refresh them with force.
    notify([this](DatasetObserver &o) { o.currentChanged(*this); });
    if (controlsDisabled())
        m_changedWhileDisabled = true;
    else
        detailsFollow(forceDetails);
}

void Dataset::detailsFollow(bool force)
{
    // A copy is iterated, so a detail that changes this list while following does not upset the
    // loop.
    for (Dataset *detail : QList<Dataset *>(m_details))
        detail->followMaster(force);
}

void Dataset::followMaster(bool force)
{
    // A screen in use holds a use or has its grids and controls bound (they
    // observe the dataset as long as the screen exists).
    const bool wanted = m_openWhileUsed && (m_useCount > 0 || !m_observers.isEmpty());
    // An on-demand detail that nothing reads is closed without m_closedWithMaster, so later master
    // moves leave it closed until acquireUse opens it.
    if (m_master && m_openWhileUsed && !wanted) {
        // Nothing shown reads it: no statement runs for it until a use
        // opens it again on the master's row of that time.
        m_closedWithMaster = false;
        if (isActive())
            close();
        return;
    }
    // A closed detail that its master did not close and nothing wants is left alone.
    if (!m_master || (!isActive() && !m_closedWithMaster && !wanted))
        return;
    // When the master is closed the detail closes too and remembers that, so the master's
    // reopening brings it back.
    if (!m_master->isActive()) {
        if (isActive()) {
            close();
            m_closedWithMaster = true;
        }
        return;
    }
    // Same key as last time: no requery unless forced. For example, the master moving between two
    // rows of customer 7 runs no statement for the detail.
    if (isActive() && !force && sameKey(masterKey(), m_linkedKey))
        return;
    if (isActive()) {
        // The reset is announced before resetToClosed drops the rows, so models begin their reset
        // while the old rows still exist; m_resetAnnounced records that datasetReset is still
        // owed.
        notify([this](DatasetObserver &o) { o.datasetAboutToReset(*this); });
        m_resetAnnounced = true;
        resetToClosed();
        m_closedWithMaster = true;
    }
    // If open() fails while datasetReset is still owed, it is sent here so observers are not left
    // halfway through a reset.
    const auto endAnnouncedReset = [this] {
        if (m_resetAnnounced) {
            m_resetAnnounced = false;
            notify([this](DatasetObserver &o) { o.datasetReset(*this); });
        }
    };
    try {
        open();
    } catch (const SilentAbort &) {
        // The detail's own before-open refused: it stays closed.
        endAnnouncedReset();
    } catch (...) {
        endAnnouncedReset();
        throw;
    }
}

void Dataset::setOpenWhileUsed(bool onDemand)
{
    m_openWhileUsed = onDemand;
    // Turning on-demand on reaches every detail at any depth; turning it off changes only this
    // dataset.
    if (onDemand)
        for (Dataset *detail : std::as_const(m_details))
            detail->setOpenWhileUsed(true);
}

void Dataset::acquireUse()
{
    ++m_useCount;
    // Only the first use opens, and only under an open master or none; a failed open takes the use
    // back, so the next acquire tries again.
    if (m_useCount == 1 && m_openWhileUsed && !isActive() && (!m_master || m_master->isActive())) {
        try {
            open();
        } catch (...) {
            --m_useCount;
            throw;
        }
    }
}

void Dataset::releaseUse()
{
    // The rows stay until the master moves, so a screen shown again at once
    // (a tab switched back) costs nothing.
    if (m_useCount > 0)
        --m_useCount;
}

void Dataset::fire(const DatasetEvents::Handler &handler)
{
    if (handler)
        handler(*this);
}

void Dataset::addObserver(DatasetObserver *observer)
{
    // A duplicate add is ignored, so each observer gets each notice once.
    if (!m_observers.contains(observer))
        m_observers.append(observer);
}

void Dataset::removeObserver(DatasetObserver *observer)
{
    m_observers.removeAll(observer);
}

void Dataset::disableControls()
{
    ++m_disableCount;
}

void Dataset::enableControls()
{
    if (m_disableCount == 0)
        return;
    // Only the outermost enable triggers anything, and only when something changed meanwhile: a
    // full reset notice to observers and a forced refresh of the details.
    if (--m_disableCount > 0 || !m_changedWhileDisabled)
        return;
    m_changedWhileDisabled = false;
    notify([this](DatasetObserver &o) { o.datasetAboutToReset(*this); });
    notify([this](DatasetObserver &o) { o.datasetReset(*this); });
    detailsFollow(true);
}

void Dataset::setMaster(Dataset *master, const QString &masterField, const QString &param, const QString &linkField)
{
    if (m_master)
        m_master->m_details.removeAll(this);
    // The walk starts at the new master and follows its chain; meeting this dataset means a cycle.
    // For example, with B a detail of A, A.setMaster(B) finds A as B's master and throws.
    for (Dataset *m = master; m; m = m->m_master)
        if (m == this)
            throw DatasetError(QStringLiteral("%1 cannot be a detail of itself.").arg(label()));
    m_master = master;
    // Names are upper-cased to match field lookup and the masterField comparison in setFieldValue.
    m_link = Link{masterField.toUpper(), param.toUpper(), linkField.toUpper()};
    if (master) {
        master->m_details.append(this);
        if (master->m_openWhileUsed)
            setOpenWhileUsed(true);
    }
}

bool Dataset::matches(int row, const QList<int> &fields, const QVariantList &values, LocateOptions options) const
{
    for (int i = 0; i < fields.size(); ++i) {
        const DatasetField &f = *m_fields[size_t(fields[i])];
        const QVariant stored = PackedRow::valueAt(m_rows[size_t(row)], fields[i]);
        const QVariant wanted = values.value(i);
        // A null value wanted matches only a stored null, and a stored null matches only a null
        // value wanted.
        if (wanted.isNull() || !stored.isValid()) {
            if (wanted.isNull() != !stored.isValid())
                return false;
            continue;
        }
        // Text compares as text; with PartialKey as a prefix, so "Smi" matches "Smith".
        if (f.kind() == DatasetField::Kind::String || f.kind() == DatasetField::Kind::Memo) {
            const Qt::CaseSensitivity cs = options & CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            const QString s = stored.toString();
            const QString w = wanted.toString();
            if (options & PartialKey ? !s.startsWith(w, cs) : s.compare(w, cs) != 0)
                return false;
            continue;
        }
        QVariant converted;
        try {
            // Other kinds are converted as setValue would convert them before comparing; a value
            // that cannot convert counts as no match rather than throwing.
            converted = DatasetField::toStored(f.kind(), f.scale(), wanted);
        } catch (const DatasetError &) {
            return false;
        }
        if (!sameValue(stored, converted))
            return false;
    }
    return true;
}

bool Dataset::locate(const QString &fields, const QVariant &values, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    QList<int> indexes;
    // Field names are separated by ';' and trimmed; an unknown name throws through field().
    for (const QString &name : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        indexes << field(name.trimmed()).index();
    // With one field, values is the value itself; with several it must be a list holding one value
    // per field, in order.
    const QVariantList wanted = indexes.size() > 1 ? values.toList() : QVariantList{values};
    fire(events.beforeScroll);
    // Rows are scanned as fetched, more are fetched in batches when the scan runs out, and the
    // search ends when nothing more comes.
    for (int r = 0;; ++r) {
        if (r >= fetchedRowCount()) {
            if (m_allFetched)
                return false;
            fetchRows(m_fetchBatch);
            if (r >= fetchedRowCount())
                return false;
        }
        if (matches(r, indexes, wanted, options)) {
            const int old = m_current;
            m_current = r;
            m_bof = m_eof = false;
            // Details and observers hear of a move only when the row really changed; afterScroll
            // fires on every match, but never when no row is found.
            if (old != r)
                rowChangedHere(false);
            fire(events.afterScroll);
            return true;
        }
    }
}

} // namespace zqx
