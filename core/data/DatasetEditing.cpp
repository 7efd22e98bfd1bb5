// The dataset's editing half: inserting, editing, writing rows with generated
// statements, posting, cancelling and deleting.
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

// ---------------------------------------------------------------- editing

void Dataset::checkCanModify() const
{
    // Checked by insertRow, edit and deleteRecord before any row buffer or database row is
    // touched.
    if (m_readOnly)
        throw DatasetError(QStringLiteral("%1 is read-only; it cannot be changed.").arg(label()));
}

void Dataset::postDetails()
{
    // Each detail posts or cancels its own pending row before the master moves or changes, so no
    // detail keeps an edit that belongs to another master row.
    for (Dataset *detail : std::as_const(m_details))
        detail->checkBrowseMode();
}

void Dataset::checkBrowseMode()
{
    if (!isActive())
        return;
    // Details are settled first. Then observers write their editors' contents into the buffer, so
    // m_modified reflects what was typed before the choice between posting and cancelling.
    postDetails();
    if (m_state == State::Edit || m_state == State::Insert) {
        notify([this](DatasetObserver &o) { o.updateRecord(*this); });
        // An untouched edit or insert is cancelled rather than saved, which also removes an
        // insert's placeholder row.
        if (m_modified)
            post();
        else
            cancel();
    }
}

QVariant Dataset::nextKeyValue()
{
    const QString generator = keyGenerator();
    QSqlQuery q(database());
    q.setForwardOnly(true);
    // GEN_ID with step 1 advances the generator and returns its new value; RDB$DATABASE has a
    // single row, so exactly one value comes back. Any failure or an empty result throws before
    // the dataset changes.
    if (!q.exec(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(quoteIdentifier(generator))) || !q.next())
        throw DatasetError(QStringLiteral("%1 could not take a new key from %2.").arg(label(), generator),
                           q.lastError().text());
    return q.value(0);
}

void Dataset::insert()
{
    insertRow(false);
}

void Dataset::append()
{
    insertRow(true);
}

void Dataset::insertRow(bool atEnd)
{
    checkActive();
    checkBrowseMode();
    checkCanModify();
    // Before-events fire before anything changes, so a handler that throws leaves the dataset as
    // it was.
    fire(events.beforeInsert);
    fire(events.beforeScroll);

    QList<QVariant> buffer(fieldCount());
    QList<bool> assigned(fieldCount(), false);
    // The master link and the generated key are filled in and marked assigned, so onNewRecord sees
    // them and writeRow includes them in the INSERT even if nobody touches them.
    if (m_master) {
        if (DatasetField *link = findField(m_link.linkField)) {
            buffer[link->index()] = DatasetField::toStored(link->kind(), link->scale(), masterKey());
            assigned[link->index()] = true;
        }
    }
    if (!keyGenerator().isEmpty()) {
        if (DatasetField *key = findField(m_keyField)) {
            buffer[key->index()] = DatasetField::toStored(key->kind(), key->scale(), nextKeyValue());
            assigned[key->index()] = true;
        }
    }

    // Append goes after the last fetched row. Insert goes at the current row, and an empty dataset
    // (m_current of -1) inserts at 0.
    const int position = atEnd ? fetchedRowCount() : qMax(m_current, 0);
    // Remembered so that cancel, or a failing new-record handler, can put the cursor back where it
    // was.
    m_insertReturnRow = m_current;
    notify([&](DatasetObserver &o) { o.rowsAboutToBeInserted(*this, position, position); });
    // An empty placeholder row keeps m_rows aligned with observer row numbers while the new row
    // lives only in m_buffer.
    m_rows.insert(m_rows.begin() + position, QByteArray());
    m_buffer = buffer;
    // All-invalid old values: nothing exists in the database yet to compare against.
    m_oldBuffer = QList<QVariant>(fieldCount());
    m_assigned = assigned;
    m_state = State::Insert;
    m_current = position;
    m_bof = m_eof = false;
    m_modified = false;
    notify([&](DatasetObserver &o) { o.rowsInserted(*this, position, position); });
    notify([this](DatasetObserver &o) { o.currentChanged(*this); });
    try {
        fire(events.onNewRecord);
        computeCalcFields(m_buffer);
    } catch (...) {
        notify([&](DatasetObserver &o) { o.rowsAboutToBeRemoved(*this, position, position); });
        m_rows.erase(m_rows.begin() + position);
        m_state = State::Browse;
        m_buffer.clear();
        m_oldBuffer.clear();
        m_assigned.clear();
        m_current = m_insertReturnRow;
        m_bof = m_eof = m_rows.empty();
        notify([&](DatasetObserver &o) { o.rowsRemoved(*this, position, position); });
        notify([this](DatasetObserver &o) { o.currentChanged(*this); });
        throw;
    }
    // What the new-record handler filled in is not the user's change: a row
    // nobody touched is dropped again when the user moves on.
    m_modified = false;
    // While controls are disabled the change is only flagged in m_changedWhileDisabled; otherwise
    // detailsFollow runs at once.
    if (controlsDisabled())
        m_changedWhileDisabled = true;
    else
        detailsFollow(false);
    fire(events.afterInsert);
    fire(events.afterScroll);
}

void Dataset::edit()
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    // Editing an empty dataset starts an insert instead, since there is no row to copy.
    if (m_rows.empty()) {
        insert();
        return;
    }
    checkBrowseMode();
    checkCanModify();
    fire(events.beforeEdit);
    m_buffer = PackedRow::unpack(m_rows[size_t(m_current)]);
    // Pads the unpacked values with invalid entries so every field index is addressable.
    m_buffer.resize(fieldCount());
    // The copy taken here lets writeRow find the changed columns and supplies the key value for
    // the WHERE clause.
    m_oldBuffer = m_buffer;
    m_assigned = QList<bool>(fieldCount(), false);
    m_state = State::Edit;
    m_modified = false;
    notify([this](DatasetObserver &o) { o.currentChanged(*this); });
    fire(events.afterEdit);
}

void Dataset::ensureWriteMetadata()
{
    if (m_writeMetadataReady)
        return;
    const QString table = updatingTable();
    if (table.isEmpty())
        throw DatasetError(QStringLiteral("%1 has no table to save its rows in.").arg(label()));
    // Loaded once and cached by m_writeMetadataReady. An empty result means the table was not
    // found, and the call throws without setting the flag, so the next call tries again.
    m_storedColumns = FirebirdColumns::storedColumns(database(), table);
    if (m_storedColumns.isEmpty())
        throw DatasetError(QStringLiteral("%1: the table %2 was not found.").arg(label(), table));
    m_writeMetadataReady = true;
}

QVariant Dataset::bindable(const DatasetField &field, const QVariant &stored) const
{
    if (!stored.isValid())
        return QVariant();
    // Numeric values are bound as exact decimal text, for example 1250 with scale 2 as "12.50"; an
    // invalid value binds as SQL null.
    if (field.kind() == DatasetField::Kind::Numeric)
        return DatasetField::formatStored(field.kind(), field.scale(), stored);
    return stored;
}

void Dataset::writeRow()
{
    ensureWriteMetadata();
    const QString table = updatingTable();
    const bool inserting = m_state == State::Insert;
    QStringList columns;
    QStringList placeholders;
    QVariantList values;
    // Only the first m_dataFieldCount fields are considered. Of those, only fields of the updating
    // table whose source column is one of its stored columns are written.
    for (int i = 0; i < m_dataFieldCount; ++i) {
        const DatasetField &f = *m_fields[size_t(i)];
        if (f.relation() != table || !m_storedColumns.contains(f.sourceColumn()))
            continue;
        // An insert writes the assigned fields, and an edit writes the fields whose value differs
        // from the copy taken in edit().
        const bool include = inserting ? m_assigned[i] : !sameValue(m_buffer[i], m_oldBuffer[i]);
        if (!include)
            continue;
        columns << quoteIdentifier(f.sourceColumn());
        // The driver passes amounts through floating point; as text they reach
        // the engine exactly and it converts them.
        placeholders << (f.kind() == DatasetField::Kind::Numeric ? QStringLiteral("CAST(? AS VARCHAR(40))")
                                                                 : QStringLiteral("?"));
        values << bindable(f, m_buffer[i]);
    }

    QString sql;
    if (inserting) {
        // An insert that assigned nothing still creates a row, filled from the table's defaults.
        if (columns.isEmpty())
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table));
        else
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdentifier(table), columns.join(QLatin1String(", ")),
                           placeholders.join(QLatin1String(", ")));
    } else {
        // An edit with no changed column sends no statement and is not an error.
        if (columns.isEmpty())
            return;
        DatasetField *key = findField(m_keyField);
        if (!key || key->relation() != table)
            throw DatasetError(QStringLiteral("%1 has no key field %2 to save its rows by.").arg(label(), m_keyField));
        QStringList assignments;
        for (int i = 0; i < columns.size(); ++i)
            assignments << columns[i] + QStringLiteral(" = ") + placeholders[i];
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                  .arg(quoteIdentifier(table), assignments.join(QLatin1String(", ")),
                       quoteIdentifier(key->sourceColumn()));
        // The key is bound last, matching its placeholder in the WHERE clause. Its old value is
        // used, so an edit that changes the key still finds the stored row.
        values << bindable(*key, m_oldBuffer[key->index()]);
    }

    QSqlQuery q(database());
    if (!q.prepare(sql))
        throw DatasetError(QStringLiteral("%1: the changes could not be saved.").arg(label()), q.lastError().text());
    for (const QVariant &v : std::as_const(values))
        q.addBindValue(v);
    if (!q.exec())
        throw DatasetError(QStringLiteral("%1: the changes could not be saved.").arg(label()), q.lastError().text());
    // An UPDATE that matched no row means the row was deleted elsewhere. It is reported as an
    // error, and post leaves the dataset in edit.
    if (!inserting && q.numRowsAffected() == 0)
        throw DatasetError(QStringLiteral("%1: the record no longer exists; another user may have deleted it. "
                                          "The changes were not saved.")
                               .arg(label()));
}

void Dataset::rereadRow()
{
    DatasetField *key = findField(m_keyField);
    QList<QVariant> values;
    // Looks the row up by the key value in the buffer, which is the new key after an insert. If
    // readBack fails, the buffer keeps what was typed.
    if (key && readBack(m_buffer.value(key->index()), values)) {
        // Calculated fields are computed again below.
        m_buffer = values;
    }
}

void Dataset::post()
{
    checkActive();
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // Editors flush into the buffer first, then details are settled before the master row is
    // written.
    notify([this](DatasetObserver &o) { o.updateRecord(*this); });
    postDetails();
    fire(events.beforePost);
    try {
        writeRow();
    } catch (const std::exception &e) {
        // On a database error the state and buffers are left as they are, so the user's values
        // stay in edit and can be corrected and posted again.
        if (events.onPostError)
            events.onPostError(*this, QString::fromUtf8(e.what()));
        throw;
    }
    const bool inserted = m_state == State::Insert;
    try {
        rereadRow();
    } catch (const DatasetError &) {
        // Saved; the row keeps the values as they were typed.
    }
    // The row is already saved, so the state goes to Browse before the calculated fields are
    // computed.
    m_state = State::Browse;
    try {
        computeCalcFields(m_buffer);
    } catch (...) {
        // The row is saved; only its calculated values are missing.
        m_rows[size_t(m_current)] = PackedRow::pack(m_buffer);
        m_buffer.clear();
        throw;
    }
    m_rows[size_t(m_current)] = PackedRow::pack(m_buffer);
    m_buffer.clear();
    m_oldBuffer.clear();
    m_assigned.clear();
    m_modified = false;
    // The saved insert is counted here; deleteRecord decrements the same counter.
    if (inserted)
        ++m_countAdjust;
    notify([this](DatasetObserver &o) { o.rowChanged(*this, m_current); });
    notify([this](DatasetObserver &o) { o.currentChanged(*this); });
    fire(events.afterPost);
}

void Dataset::cancel()
{
    checkActive();
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    postDetails();
    fire(events.beforeCancel);
    const bool wasInsert = m_state == State::Insert;
    m_state = State::Browse;
    m_buffer.clear();
    m_oldBuffer.clear();
    m_assigned.clear();
    m_modified = false;
    // A cancelled insert removes its placeholder and returns to the remembered row, clamped to
    // what remains. With 5 rows and a placeholder inserted at 2, the cursor ends on row 2 again;
    // if the dataset was empty it goes back to -1.
    if (wasInsert) {
        const int position = m_current;
        notify([&](DatasetObserver &o) { o.rowsAboutToBeRemoved(*this, position, position); });
        m_rows.erase(m_rows.begin() + position);
        m_current = m_rows.empty() ? -1 : qBound(0, m_insertReturnRow, fetchedRowCount() - 1);
        m_bof = m_eof = m_rows.empty();
        notify([&](DatasetObserver &o) { o.rowsRemoved(*this, position, position); });
        rowChangedHere(false);
    } else {
        notify([this](DatasetObserver &o) { o.rowChanged(*this, m_current); });
        notify([this](DatasetObserver &o) { o.currentChanged(*this); });
    }
    fire(events.afterCancel);
    // Only a cancelled insert moves the cursor, so only it fires afterScroll.
    if (wasInsert)
        fire(events.afterScroll);
}

void Dataset::deleteRecord()
{
    checkActive();
    // A row being inserted is not in the database yet, so deleting it just cancels the insert.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_rows.empty())
        throw DatasetError(QStringLiteral("%1 has no record to delete.").arg(label()));
    postDetails();
    checkCanModify();
    fire(events.beforeDelete);
    fire(events.beforeScroll);

    ensureWriteMetadata();
    const QString table = updatingTable();
    DatasetField *key = findField(m_keyField);
    if (!key || key->relation() != table)
        throw DatasetError(QStringLiteral("%1 has no key field %2 to delete its rows by.").arg(label(), m_keyField));
    // During an edit the key is taken from the old values, so an edited key does not redirect the
    // delete to another row.
    const QVariant keyValue =
        m_state == State::Edit ? m_oldBuffer.value(key->index()) : activeValue(key->index());
    {
        QSqlQuery q(database());
        if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                           .arg(quoteIdentifier(table), quoteIdentifier(key->sourceColumn())))) {
            throw DatasetError(QStringLiteral("%1: the record could not be deleted.").arg(label()),
                               q.lastError().text());
        }
        q.addBindValue(bindable(*key, keyValue));
        if (!q.exec())
            throw DatasetError(QStringLiteral("%1: the record could not be deleted.").arg(label()),
                               q.lastError().text());
    }

    const int position = m_current;
    notify([&](DatasetObserver &o) { o.rowsAboutToBeRemoved(*this, position, position); });
    m_rows.erase(m_rows.begin() + position);
    --m_countAdjust;
    m_state = State::Browse;
    m_buffer.clear();
    m_oldBuffer.clear();
    m_assigned.clear();
    m_modified = false;
    notify([&](DatasetObserver &o) { o.rowsRemoved(*this, position, position); });
    // Requests rows up to the removed index so the cursor can stay at the same index when more
    // rows follow.
    ensureFetched(position);
    // Deleting row 4 of 5 leaves 4 rows, so the cursor moves to index 3. Deleting the only row
    // sets it to -1.
    m_current = m_rows.empty() ? -1 : qMin(position, fetchedRowCount() - 1);
    m_bof = m_rows.empty();
    m_eof = m_rows.empty();
    rowChangedHere(false);
    fire(events.afterDelete);
    fire(events.afterScroll);
}

} // namespace zqx
