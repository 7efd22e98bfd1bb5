/*
 * Runs a dataset's reading side: set-up, opening a forward-only cursor, building fields from the
 * column description, reading rows in batches, refreshing and moving the current row. open() and
 * refresh() both follow one path: openCursor() prepares the positional SQL and binds the
 * parameters in order, buildFields() makes or keeps the fields, and startReading() calls
 * fetchRows(). fetchRows() turns each row into values with readRow(), adds calculated fields with
 * computeCalcFields(), packs the row and tells observers. Moves call ensureFetched() to read
 * further on demand. Observers get datasetAboutToReset and datasetReset as a pair around each
 * reopen, including when it fails.
 */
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

namespace {


// Integer storage types with a scale above zero are Numeric, the others Integer. A blob of subtype
// 1 is Memo and any other subtype is Blob. Every type not listed, CHAR and VARCHAR among them,
// falls to String.
DatasetField::Kind kindOf(const FirebirdColumn &c)
{
    using Kind = DatasetField::Kind;
    switch (c.sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return c.scale > 0 ? Kind::Numeric : Kind::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Kind::Float;
    case SQL_TYPE_DATE:
        return Kind::Date;
    case SQL_TYPE_TIME:
        return Kind::Time;
    case SQL_TIMESTAMP:
        return Kind::DateTime;
    case SQL_BLOB:
        return c.subType == 1 ? Kind::Memo : Kind::Blob;
    case SQL_BOOLEAN:
        return Kind::Boolean;
    default:
        return Kind::String;
    }
}



// Removes any number of closing semicolons after trimming, so "SELECT 1;;" becomes "SELECT 1". The
// statement is later wrapped as a derived table, and "(SELECT 1;)" would not parse.
QString withoutTrailingSemicolon(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

// The statement without its closing ORDER BY, for counting its rows: the
// order changes no count, and a derived table with an ORDER BY makes the
// engine sort every row first (seconds for a large account list). A tail
// that limits the rows (ROWS, OFFSET, FETCH) or locks them keeps the order,
// and so does an ORDER BY inside brackets or quotes.
QString withoutClosingOrderBy(const QString &sql)
{
    // Only an ORDER BY at bracket depth 0 counts. A quote turns off all checks until the same
    // quote character comes again; a doubled quote closes and reopens, which comes to the same
    // thing.
    int depth = 0;
    // Holds the position of the last top-level ORDER BY found, or -1 when there is none.
    int orderAt = -1;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && (c == QLatin1Char('O') || c == QLatin1Char('o'))
                   && (i == 0 || !sql.at(i - 1).isLetterOrNumber())) {
            // The match is anchored at i, so it succeeds only when ORDER starts exactly there. The
            // check on the character before i keeps a word such as REORDER from matching, and \s+
            // allows a line break between ORDER and BY.
            static const QRegularExpression orderBy(QStringLiteral("ORDER\\s+BY\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
            if (orderBy.match(sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
                    .hasMatch())
                orderAt = i;
        }
    }
    if (orderAt < 0)
        return sql;
    // A limiting or locking word anywhere after the ORDER BY keeps the whole statement. For
    // example, "... ORDER BY NAME ROWS 10" is kept whole because the order decides which ten rows
    // come back.
    static const QRegularExpression limits(QStringLiteral("\\b(ROWS|OFFSET|FETCH|FOR|WITH|PLAN)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (limits.match(sql.mid(orderAt)).hasMatch())
        return sql;
    // For example, "SELECT * FROM T ORDER BY NAME" becomes "SELECT * FROM T".
    return sql.left(orderAt).trimmed();
}

} // namespace

using namespace datasetdetail;


// Only the connection name is stored; database() looks the connection up by that name on each use.
Dataset::Dataset(const QString &connectionName, QObject *parent)
    : QObject(parent), m_connectionName(connectionName)
{
}

// Unlinks from both sides, so that neither the master nor the details keep a pointer to this
// object.
Dataset::~Dataset()
{
    if (m_master)
        m_master->m_details.removeAll(this);
    for (Dataset *detail : std::as_const(m_details))
        detail->m_master = nullptr;
}

// ---------------------------------------------------------------- set-up

void Dataset::setSql(const QString &sql)
{
    // Changing the SQL closes an open dataset first. The fields are not rebuilt here:
    // buildFields() sees that m_fieldsSql no longer equals m_sql.
    if (isActive())
        close();
    m_sql = sql;
    // ParsedSql gives the SQL with positional placeholders and the parameter names in placeholder
    // order; bindParams() binds by that list.
    const ParsedSql parsed = ParsedSql::parse(sql);
    m_positionalSql = withoutTrailingSemicolon(parsed.positionalSql);
    m_paramNames = parsed.parameterNames;
    m_writeMetadataReady = false;
}

void Dataset::setParam(const QString &name, const QVariant &value)
{
    // The name is upper-cased, so "id" and "ID" are the same parameter. A parameter never set
    // binds as an invalid QVariant.
    m_params.insert(name.toUpper(), value);
}

QVariant Dataset::param(const QString &name) const
{
    return m_params.value(name.toUpper());
}

void Dataset::setUpdatingTable(const QString &table)
{
    // Clears any explicit generator, so keyGenerator() derives one again from the new table.
    m_updatingTable = table.trimmed().toUpper();
    m_keyGeneratorSet = false;
    m_writeMetadataReady = false;
}

QString Dataset::updatingTable() const
{
    // Falls back to the table the key field's column comes from. The result is empty when there is
    // neither an updating table nor a key field.
    if (!m_updatingTable.isEmpty())
        return m_updatingTable;
    if (DatasetField *key = findField(m_keyField))
        return key->relation();
    return {};
}

void Dataset::setKeyField(const QString &field)
{
    m_keyField = field.toUpper();
}

void Dataset::setKeyGenerator(const QString &generator)
{
    m_keyGenerator = generator.trimmed().toUpper();
    m_keyGeneratorSet = true;
}

QString Dataset::keyGenerator() const
{
    // An explicit generator wins even when it is empty. Otherwise a name is derived only for the
    // key field PK_ID; for example, table ORDERS gives GEN_ORDERS_ID.
    if (m_keyGeneratorSet)
        return m_keyGenerator;
    const QString table = updatingTable();
    if (table.isEmpty() || m_keyField != QLatin1String("PK_ID"))
        return {};
    return QStringLiteral("GEN_") + table + QStringLiteral("_ID");
}

void Dataset::addCalculatedField(const QString &name, DatasetField::Kind kind, int size)
{
    if (isActive())
        throw DatasetError(QStringLiteral("%1: calculated fields are added before opening.").arg(label()));
    m_calcDefs.append(CalcDef{name.toUpper(), kind, size});
    // Clearing m_fieldsSql makes the "same fields" test in buildFields() fail, so the new
    // calculated field is added.
    m_fieldsSql.clear(); // the fields are made again at the next open
}

void Dataset::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Observers hear the change as a change of the current row.
    notify([this](DatasetObserver &o) { o.currentChanged(*this); });
}

void Dataset::setFetchBatchSize(int rows)
{
    // Zero or a negative value becomes 1.
    m_fetchBatch = qMax(1, rows);
}

FieldEvents &Dataset::fieldEvents(const QString &fieldName)
{
    // The first request for a name creates empty events for it, so handlers can be set before the
    // field exists.
    return m_fieldEvents[fieldName.toUpper()];
}

QString Dataset::label() const
{
    return objectName().isEmpty() ? QStringLiteral("The dataset") : objectName();
}

QSqlDatabase Dataset::database() const
{
    // Passing false means the connection is not opened here; callers check isOpen() themselves.
    return QSqlDatabase::database(m_connectionName, false);
}

// ---------------------------------------------------------------- reading

std::unique_ptr<QSqlQuery> Dataset::openCursor()
{
    if (m_positionalSql.isEmpty())
        throw DatasetError(QStringLiteral("%1 has no SQL to open.").arg(label()));
    const QSqlDatabase db = database();
    if (!db.isOpen())
        throw DatasetError(QStringLiteral("%1 cannot be opened: the database connection is not open.").arg(label()));
    auto query = std::make_unique<QSqlQuery>(db);
    // A forward-only query can be read only once, so every row read is kept in m_rows.
    query->setForwardOnly(true);
    // Amounts arrive as exact decimal text, never as floating point.
    query->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query->prepare(m_positionalSql))
        throw DatasetError(QStringLiteral("%1 could not be opened.").arg(label()), query->lastError().text());
    // Parameters are bound before exec; a prepare or exec failure throws with the driver's text.
    bindParams(*query, m_paramNames);
    if (!query->exec())
        throw DatasetError(QStringLiteral("%1 could not be opened.").arg(label()), query->lastError().text());
    return query;
}

void Dataset::bindParams(QSqlQuery &query, const QStringList &names, const QVariant &extra) const
{
    for (const QString &name : names)
        query.addBindValue(m_params.value(name));
    // An extra value is bound after all the SQL's parameters; readBack() uses it for the trailing
    // ? of its WHERE clause.
    if (extra.isValid())
        query.addBindValue(extra);
}

void Dataset::releaseCursor()
{
    // Dropping the query ends the read transaction the driver keeps for it.
    m_cursor.reset();
}

void Dataset::buildFields(const QSqlQuery &query)
{
    const QList<FirebirdColumn> columns = FirebirdColumns::describe(query);
    // An empty description counts as an error only when the result actually has columns.
    if (columns.isEmpty() && query.record().count() > 0)
        throw DatasetError(QStringLiteral("%1: the database did not describe the result.").arg(label()));

    // The existing fields are kept when the SQL and every column match in relation, source column,
    // kind and scale. A refresh then leaves the DatasetField objects as they were.
    bool same = m_fieldsSql == m_sql && m_dataFieldCount == columns.size()
                && int(m_fields.size()) == m_dataFieldCount + m_calcDefs.size();
    for (int i = 0; same && i < columns.size(); ++i) {
        const DatasetField &f = *m_fields[size_t(i)];
        same = f.m_relation == columns[i].relation && f.m_sourceColumn == columns[i].sourceColumn
               && f.m_kind == kindOf(columns[i]) && f.m_scale == columns[i].scale;
    }
    if (same)
        return;

    m_fields.clear();
    m_fieldIndex.clear();
    auto add = [this](QString name, DatasetField::Kind kind, int scale, int size, bool calculated,
                      const QString &relation, const QString &source) -> DatasetField & {
        // Duplicate names get a numeric suffix: three columns named NAME become NAME, NAME_1 and
        // NAME_2.
        name = name.toUpper();
        const QString base = name;
        for (int n = 1; m_fieldIndex.contains(name); ++n)
            name = base + QLatin1Char('_') + QString::number(n);
        const int index = int(m_fields.size());
        m_fields.push_back(std::unique_ptr<DatasetField>(
            new DatasetField(this, index, name, kind, scale, size, calculated, relation, source)));
        m_fieldIndex.insert(name, index);
        return *m_fields.back();
    };
    for (const FirebirdColumn &c : columns) {
        DatasetField &f = add(c.name, kindOf(c), c.scale, c.length, false, c.relation, c.sourceColumn);
        // CHAR columns are marked so that readRow() strips their padding.
        f.m_fixedChar = c.sqlType == SQL_TEXT;
    }
    // Data fields come first, in query column order, and calculated fields follow. readRow()
    // relies on field index i matching query column i.
    m_dataFieldCount = columns.size();
    for (const CalcDef &def : std::as_const(m_calcDefs))
        add(def.name, def.kind, 0, def.size, true, {}, {});
    m_fieldsSql = m_sql;
    m_writeMetadataReady = false;
}

QList<QVariant> Dataset::readRow(const QSqlQuery &query)
{
    // The list is sized for all fields. Calculated fields and NULL columns stay as invalid
    // QVariants.
    QList<QVariant> values(fieldCount());
    for (int i = 0; i < m_dataFieldCount; ++i) {
        if (query.isNull(i))
            continue;
        const DatasetField &f = *m_fields[size_t(i)];
        const QVariant v = query.value(i);
        switch (f.kind()) {
        case DatasetField::Kind::Memo:
            // Memo blob bytes are decoded as UTF-8.
            values[i] = QString::fromUtf8(v.toByteArray());
            break;
        case DatasetField::Kind::String: {
            QString s = v.toString();
            if (f.m_fixedChar) {
                // Trailing blanks of a CHAR value are cut, so "AB" in a CHAR(10) reads "AB" rather
                // than "AB" followed by eight spaces.
                qsizetype end = s.size();
                while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
                    --end;
                s.truncate(end);
            }
            values[i] = s;
            break;
        }
        case DatasetField::Kind::Numeric:
            // Numeric values come as decimal text under HighPrecision and are converted with the
            // field's scale.
            values[i] = DatasetField::fromDriverDecimal(v, f.scale());
            break;
        default:
            values[i] = DatasetField::toStored(f.kind(), f.scale(), v);
            break;
        }
    }
    return values;
}

void Dataset::computeCalcFields(QList<QVariant> &values)
{
    // Without a calc handler, calculated fields stay invalid.
    if (m_calcDefs.isEmpty() || !events.onCalcFields)
        return;
    // Calculated slots are cleared before the handler runs, so a value it does not set reads as
    // null.
    for (int i = m_dataFieldCount; i < fieldCount(); ++i)
        values[i] = QVariant();
    // While the handler runs, the state is CalcFields and m_calcValues points at the row being
    // read. The previous state and pointer are restored on both the normal and the exception path,
    // which also allows nesting.
    const State saved = m_state;
    QList<QVariant> *savedValues = m_calcValues;
    m_state = State::CalcFields;
    m_calcValues = &values;
    try {
        events.onCalcFields(*this);
    } catch (...) {
        m_state = saved;
        m_calcValues = savedValues;
        throw;
    }
    m_state = saved;
    m_calcValues = savedValues;
}

int Dataset::fetchRows(int count)
{
    if (m_allFetched || !m_cursor)
        return 0;
    // Rows are gathered locally first, so observers get a single insert notice for the whole
    // batch.
    std::vector<QByteArray> fetched;
    std::exception_ptr failure;
    try {
        while (int(fetched.size()) < count) {
            if (!m_cursor->next()) {
                const QSqlError error = m_cursor->lastError();
                // When the cursor runs out, releasing it ends its read transaction, and
                // m_allFetched stops further reads. A driver error still throws.
                releaseCursor();
                m_allFetched = true;
                if (error.type() != QSqlError::NoError)
                    throw DatasetError(QStringLiteral("%1 could not read its rows.").arg(label()), error.text());
                break;
            }
            QList<QVariant> values = readRow(*m_cursor);
            std::exception_ptr calcFailure;
            try {
                computeCalcFields(values);
            } catch (...) {
                calcFailure = std::current_exception();
            }
            // A row whose calculated fields failed is still kept, because the cursor has already
            // passed it; only then is the error rethrown.
            fetched.push_back(PackedRow::pack(values));
            if (calcFailure)
                std::rethrow_exception(calcFailure);
        }
    } catch (...) {
        // The rows read so far are kept; the cursor has passed them.
        failure = std::current_exception();
    }
    const int first = fetchedRowCount();
    const int got = int(fetched.size());
    if (got > 0) {
        const int last = first + got - 1;
        // During open and refresh, m_quietFetch holds these notices back because the reset that
        // follows covers the rows.
        if (!m_quietFetch)
            notify([&](DatasetObserver &o) { o.rowsAboutToBeInserted(*this, first, last); });
        m_rows.insert(m_rows.end(), std::make_move_iterator(fetched.begin()), std::make_move_iterator(fetched.end()));
        if (!m_quietFetch)
            notify([&](DatasetObserver &o) { o.rowsInserted(*this, first, last); });
    }
    if (failure)
        std::rethrow_exception(failure);
    return got;
}

void Dataset::ensureFetched(int index)
{
    // Reads at least a batch, or enough to reach the index. For example, with 50 rows held and a
    // batch of 50, index 120 asks for max(50, 71), which is 71 rows. An index past the end stops
    // once all rows are read.
    while (fetchedRowCount() <= index && !m_allFetched)
        fetchRows(qMax(m_fetchBatch, index + 1 - fetchedRowCount()));
}

int Dataset::fetchMore(int rows)
{
    if (!isActive())
        return 0;
    return fetchRows(qMax(1, rows));
}

void Dataset::startReading(std::unique_ptr<QSqlQuery> cursor)
{
    releaseCursor();
    m_rows.clear();
    m_cursor = std::move(cursor);
    m_allFetched = false;
    m_serverCount = -1;
    m_countAdjust = 0;
    m_quietFetch = true;
    try {
        // Inside a transaction the cursor dies with the transaction, so its
        // rows are all read now.
        if (ScopedTransaction::isActive(m_connectionName))
            fetchRows(INT_MAX);
        else
            fetchRows(m_fetchBatch);
    } catch (...) {
        // m_quietFetch must be restored on failure too, or later batches would never be announced.
        m_quietFetch = false;
        throw;
    }
    m_quietFetch = false;
}

QVariant Dataset::masterKey() const
{
    // Without a master, or with a closed or empty master, the key is an invalid QVariant and binds
    // as null.
    if (!m_master || !m_master->isActive() || m_master->isEmpty())
        return {};
    DatasetField *f = m_master->findField(m_link.masterField);
    return f ? f->value() : QVariant();
}

void Dataset::open()
{
    // Opening an open dataset is a no-op and fires no events.
    if (isActive())
        return;
    fire(events.beforeOpen);
    m_closedWithMaster = false;
    if (m_master) {
        // The master's key becomes the link parameter and is remembered in m_linkedKey.
        m_linkedKey = masterKey();
        m_params.insert(m_link.param, m_linkedKey);
    }
    // The cursor is opened before any notice, so a failing prepare leaves the observers untouched.
    std::unique_ptr<QSqlQuery> cursor = openCursor();
    // A detail whose reopening was already announced skips this notice; the flag is consumed once.
    if (!m_resetAnnounced)
        notify([this](DatasetObserver &o) { o.datasetAboutToReset(*this); });
    m_resetAnnounced = false;
    try {
        buildFields(*cursor);
        m_state = State::Browse;
        startReading(std::move(cursor));
    } catch (...) {
        // After a failure, the matching datasetReset balances the earlier datasetAboutToReset.
        resetToClosed();
        notify([this](DatasetObserver &o) { o.datasetReset(*this); });
        throw;
    }
    // An open dataset starts on the first row with bof set; eof is set only when there are no
    // rows.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    notify([this](DatasetObserver &o) { o.datasetReset(*this); });
    detailsFollow(true);
    fire(events.afterOpen);
    if (!isEmpty())
        fire(events.afterScroll);
}

void Dataset::resetToClosed()
{
    releaseCursor();
    m_rows.clear();
    // Frees the memory of the packed rows. m_allFetched being true makes fetchRows() do nothing
    // while the dataset is closed.
    m_rows.shrink_to_fit();
    m_allFetched = true;
    m_current = -1;
    m_bof = m_eof = true;
    m_state = State::Inactive;
    m_buffer.clear();
    m_oldBuffer.clear();
    m_assigned.clear();
    m_modified = false;
    m_serverCount = -1;
    m_countAdjust = 0;
}

void Dataset::close()
{
    // An explicit close clears the flag. Because detail->close() clears it as well, the flag is
    // set again only after the detail has closed.
    m_closedWithMaster = false;
    if (!isActive())
        return;
    notify([this](DatasetObserver &o) { o.datasetAboutToReset(*this); });
    resetToClosed();
    notify([this](DatasetObserver &o) { o.datasetReset(*this); });
    for (Dataset *detail : std::as_const(m_details)) {
        if (detail->isActive()) {
            detail->close();
            detail->m_closedWithMaster = true;
        }
    }
}

void Dataset::refresh()
{
    checkActive();
    checkBrowseMode();
    DatasetField *key = findField(m_keyField);
    // The current row's key is remembered so that refresh can return to that row.
    const QVariant keyValue = key && !isEmpty() ? activeValue(key->index()) : QVariant();
    const int oldRow = m_current;

    std::unique_ptr<QSqlQuery> cursor = openCursor();
    notify([this](DatasetObserver &o) { o.datasetAboutToReset(*this); });
    try {
        buildFields(*cursor);
        // The fields may have been rebuilt, so the key field is looked up again.
        key = findField(m_keyField); // the fields may have been made anew
        startReading(std::move(cursor));
        // The rows read while finding the old row again are announced by the
        // reset below.
        m_quietFetch = true;
        int row = -1;
        // Scans the held rows for the old key, reading further batches until the row is found or
        // every row is read; in the worst case this reads the whole result.
        if (key && keyValue.isValid()) {
            int r = 0;
            while (row < 0) {
                if (r >= fetchedRowCount()) {
                    if (m_allFetched)
                        break;
                    fetchRows(m_fetchBatch);
                    continue;
                }
                if (sameValue(PackedRow::valueAt(m_rows[size_t(r)], key->index()), keyValue))
                    row = r;
                ++r;
            }
        }
        // Falls back to the old position, clamped to the rows read. For example, old row 40 with
        // only 30 rows now gives row 29.
        if (row < 0 && oldRow >= 0) {
            ensureFetched(oldRow);
            row = qMin(oldRow, fetchedRowCount() - 1);
        }
        m_current = row;
        m_quietFetch = false;
    } catch (...) {
        m_quietFetch = false;
        m_current = m_rows.empty() ? -1 : 0;
        m_bof = m_eof = m_rows.empty();
        notify([this](DatasetObserver &o) { o.datasetReset(*this); });
        throw;
    }
    m_bof = m_eof = m_rows.empty();
    notify([this](DatasetObserver &o) { o.datasetReset(*this); });
    // While controls are disabled, the details do not follow now; the change is only recorded.
    if (controlsDisabled())
        m_changedWhileDisabled = true;
    else
        detailsFollow(true);
}

bool Dataset::readBack(const QVariant &key, QList<QVariant> &values)
{
    DatasetField *keyField = findField(m_keyField);
    // A missing key field or a null key reports false.
    if (!keyField || key.isNull())
        return false;
    const QSqlDatabase db = database();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // A derived table keeps the dataset's own joins and expressions; it cannot
    // be made when the SQL names a column twice, and then the row simply keeps
    // the values it has.
    const QString sql = QStringLiteral("SELECT * FROM (%1) ZQX_ROW WHERE ZQX_ROW.%2 = ?")
                            .arg(m_positionalSql, quoteIdentifier(keyField->name()));
    if (!q.prepare(sql))
        return false;
    bindParams(q, m_paramNames, bindable(*keyField, key));
    if (!q.exec() || !q.next())
        return false;
    // A different column count would shift readRow()'s indexes, so the row is left as it was.
    if (FirebirdColumns::describe(q).size() != m_dataFieldCount)
        return false;
    values = readRow(q);
    return true;
}

bool Dataset::refreshRecord()
{
    checkActive();
    checkBrowseMode();
    if (isEmpty())
        return false;
    DatasetField *key = findField(m_keyField);
    if (!key)
        return false;
    QList<QVariant> values;
    if (!readBack(activeValue(key->index()), values))
        return false;
    // readBack() leaves calculated fields unset, so they are computed here before the row is
    // packed back in place.
    computeCalcFields(values);
    m_rows[size_t(m_current)] = PackedRow::pack(values);
    notify([this](DatasetObserver &o) { o.rowChanged(*this, m_current); });
    return true;
}

int Dataset::execute()
{
    const QSqlDatabase db = database();
    if (!db.isOpen())
        throw DatasetError(QStringLiteral("%1 cannot run: the database connection is not open.").arg(label()));
    int affected = 0;
    {
        // The query is dropped before returning: only then does the driver
        // commit a procedure call.
        QSqlQuery q(db);
        if (!q.prepare(m_positionalSql))
            throw DatasetError(QStringLiteral("%1 could not run.").arg(label()), q.lastError().text());
        bindParams(q, m_paramNames);
        if (!q.exec())
            throw DatasetError(QStringLiteral("%1 could not run.").arg(label()), q.lastError().text());
        // Qt's QSqlQuery returns -1 when the driver cannot tell the number of affected rows.
        affected = q.numRowsAffected();
    }
    return affected;
}

// ---------------------------------------------------------------- cursor

void Dataset::checkActive() const
{
    if (!isActive())
        throw DatasetError(QStringLiteral("%1 is not open.").arg(label()));
}

void Dataset::first()
{
    checkActive();
    checkBrowseMode();
    fire(events.beforeScroll);
    // Reads the first batch when no rows are held yet.
    ensureFetched(0);
    const int old = m_current;
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    // afterScroll fires even when the row did not change.
    if (old != m_current)
        rowChangedHere(false);
    fire(events.afterScroll);
}

void Dataset::last()
{
    checkActive();
    checkBrowseMode();
    fire(events.beforeScroll);
    // INT_MAX - 1 keeps index + 1 inside ensureFetched() from overflowing.
    ensureFetched(INT_MAX - 1);
    const int old = m_current;
    // An empty result leaves the current row at -1 and both bof and eof set.
    m_current = fetchedRowCount() - 1;
    m_eof = true;
    m_bof = m_rows.empty();
    if (old != m_current)
        rowChangedHere(false);
    fire(events.afterScroll);
}

void Dataset::next()
{
    moveBy(1);
}

void Dataset::prior()
{
    moveBy(-1);
}

int Dataset::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    fire(events.beforeScroll);
    int moved = 0;
    // A move forward at eof, or backward at bof, moves nothing.
    if ((distance > 0 && !m_eof) || (distance < 0 && !m_bof)) {
        m_bof = m_eof = false;
        if (distance > 0) {
            // The target is computed in 64 bits, so a large distance cannot overflow. For example,
            // at row 5 of 8 rows, moving 10 gives wanted 15 and target 7, so 2 rows are moved and
            // eof is set.
            const qint64 wanted = qint64(m_current) + distance;
            ensureFetched(int(qMin<qint64>(wanted, INT_MAX - 1)));
            const int target = int(qMin<qint64>(wanted, fetchedRowCount() - 1));
            moved = target - m_current;
            m_eof = wanted > target;
            m_current = target;
        } else {
            // At row 2, moving -5 gives target 0, moved -2 and bof set. Moving exactly -2 also
            // reaches row 0 but leaves bof clear.
            const int target = qMax(m_current + distance, 0);
            moved = target - m_current;
            m_bof = m_current + distance < target;
            m_current = target;
        }
        // beforeScroll has already fired; afterScroll fires only when the row changed.
        if (moved != 0) {
            rowChangedHere(false);
            fire(events.afterScroll);
        }
    }
    return moved;
}

void Dataset::setRecNo(int recNo)
{
    checkActive();
    // A number below 1, or the current number, is ignored without events. Any other number becomes
    // a relative move, clamped by moveBy().
    if (recNo < 1 || recNo == this->recNo())
        return;
    moveBy(recNo - this->recNo());
}

bool Dataset::isEmpty() const
{
    return m_rows.empty();
}

int Dataset::recNo() const
{
    // Empty gives -1 + 1, which is 0.
    return m_current + 1;
}

int Dataset::recordCount()
{
    checkActive();
    // A row being inserted is among the held rows but not yet posted, so it is not counted.
    const int pending = m_state == State::Insert ? 1 : 0;
    if (m_allFetched)
        return fetchedRowCount() - pending;
    // The server is asked once per open. The count then stays fixed, and m_countAdjust adds the
    // rows posted or deleted here since.
    if (m_serverCount < 0) {
        QSqlQuery q(database());
        q.setForwardOnly(true);
        if (q.prepare(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(withoutClosingOrderBy(m_positionalSql)))) {
            bindParams(q, m_paramNames);
            if (q.exec() && q.next()) {
                m_serverCount = q.value(0).toLongLong();
                m_countAdjust = 0; // the count already holds what was posted here
            }
        }
        if (m_serverCount < 0) {
            // The SQL cannot be counted as a derived table: read it all.
            ensureFetched(INT_MAX - 1);
            return fetchedRowCount() - pending;
        }
    }
    return int(m_serverCount + m_countAdjust);
}

} // namespace zqx
