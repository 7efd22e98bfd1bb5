#pragma once
#include "core/data/DatasetEvents.h"
#include "core/data/DatasetField.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class QSqlDatabase;
class QSqlQuery;

namespace zqx {

class DatasetObserver;

// A query over one database connection with a current row, edit states and
// the events of the classic desktop dataset model, which the data module's
// rules and every screen are written against.
//
// Reading. The SQL takes `:NAME` parameters (case does not matter). Rows are
// read as they are needed: open() reads the first batch and keeps the cursor;
// moving on, locating or a grid scrolling reads more. A cursor that still has
// rows to give keeps its read transaction open (the engine needs it to go on);
// it ends when the last row is read, on close() and on refresh().
// recordCount() asks the database for the count while rows remain unread.
//
// Writing. post() and deleteRecord() write the row of the updating table
// (setUpdatingTable; by default the table of the key field) with statements
// made from its stored columns: columns from other tables, expressions,
// computed columns and calculated fields are left out. An update names only
// the changed columns and finds the row by its old key. Each statement is
// committed at once, so other users see it, unless a ScopedTransaction is
// open on the connection, in which case it commits or rolls back with it.
// After a post the row is read back, so defaults, triggers and expressions
// show. A new row takes its key from the generator GEN_<TABLE>_ID when it is
// inserted, before any post, so details can refer to it at once.
//
// Master-detail. A detail (setMaster) reopens with its master's key as its
// parameter whenever the master's current key changes or the master is
// refreshed, at any depth, and a new detail row gets the master's key in its
// link field. Before the master posts, cancels, deletes or moves, its details
// post their own pending changes.
//
// Events fire in the classic order:
//   open:    beforeOpen, afterOpen, afterScroll (when not empty)
//   insert:  beforeInsert, beforeScroll, onNewRecord, afterInsert, afterScroll
//   edit:    beforeEdit, afterEdit
//   post:    beforePost, afterPost
//   cancel:  beforeCancel, afterCancel (then afterScroll when an insert was cancelled)
//   delete:  beforeDelete, beforeScroll, afterDelete, afterScroll
//   moves:   beforeScroll, afterScroll (first/last always; others when the row changed)
// A move, insert or edit first posts a pending edit (or cancels it when
// nothing was changed), as the classic model does. SilentAbort thrown from a
// before-event (or onNewRecord) stops the operation, leaves the dataset as it
// was and goes on to the caller; so does any other exception, and a failed
// post stays in edit with the user's values.
//
// GUI thread only, like the connection it uses.
class Dataset : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert, CalcFields };
    enum LocateOption { NoLocateOptions = 0, CaseInsensitive = 1, PartialKey = 2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    explicit Dataset(const QString &connectionName, QObject *parent = nullptr);
    ~Dataset() override;

    // ---- set-up
    QString connectionName() const { return m_connectionName; }
    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    // Table written by post and delete; upper-cased. Also sets the key
    // generator to GEN_<TABLE>_ID.
    void setUpdatingTable(const QString &table);
    QString updatingTable() const;
    void setKeyField(const QString &field);             // default PK_ID
    QString keyField() const { return m_keyField; }
    void setKeyGenerator(const QString &generator);     // empty: keys are entered, not generated
    QString keyGenerator() const;
    // Makes this dataset a detail of `master`: it reads with the master's
    // `masterField` as parameter `param`, and new rows get it in `linkField`.
    void setMaster(Dataset *master, const QString &masterField = QStringLiteral("PK_ID"),
                   const QString &param = QStringLiteral("PK_ID"), const QString &linkField = QStringLiteral("FK_ID"));
    Dataset *master() const { return m_master; }
    // A detail opened on demand is open only while something shown uses it
    // (a screen, tab or grid holding a DatasetUse, or bound grids and
    // controls observing it): the first use opens it on its master's current
    // row, it follows its master only while used, and a move of the master
    // closes it once nothing uses it. Code may still open
    // it for a moment (it then holds the rows of the master's row at that
    // time). Details made later of such a dataset are opened on demand too.
    void setOpenWhileUsed(bool onDemand);
    bool openWhileUsed() const { return m_openWhileUsed; }
    int useCount() const { return m_useCount; }
    // A field whose value the calc-fields handler computes for each row read.
    void addCalculatedField(const QString &name, DatasetField::Kind kind, int size = 0);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // Rows read at a time (at least 1; default 50).
    void setFetchBatchSize(int rows);
    int fetchBatchSize() const { return m_fetchBatch; }

    DatasetEvents events;
    FieldEvents &fieldEvents(const QString &fieldName);

    // ---- opening and reading
    void open();
    void close();                    // pending changes are dropped
    bool isActive() const { return m_state != State::Inactive; }
    // Reads the rows again and returns to the row with the same key (or the
    // same position when that row is gone). Details reopen.
    void refresh();
    // Reads the current row again; false when it no longer matches the SQL.
    bool refreshRecord();
    // Runs the SQL as a statement (UPDATE, DELETE, EXECUTE PROCEDURE ...), with
    // the parameters, committed at once; returns the number of rows affected.
    int execute();

    // ---- cursor
    void first();
    void last();                     // reads every row
    void next();
    void prior();
    int moveBy(int distance);        // rows actually moved
    // Finds the first row whose fields (names separated by ';') equal `values`
    // (a QVariantList for several fields), reading on as needed.
    bool locate(const QString &fields, const QVariant &values, LocateOptions options = NoLocateOptions);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const;
    int recNo() const;               // 1-based; 0 when empty
    void setRecNo(int recNo);
    int recordCount();               // posted rows of the whole result

    // ---- editing
    State state() const { return m_state; }
    void edit();
    void insert();                   // before the current row
    void append();                   // after the rows read so far
    void post();
    void cancel();
    void deleteRecord();
    // Posts a pending change (or cancels one that changed nothing).
    void checkBrowseMode();
    bool isModified() const { return m_modified; }

    // ---- fields
    int fieldCount() const { return int(m_fields.size()); }
    DatasetField &field(int index) const;
    DatasetField &field(const QString &name) const;     // throws DatasetError when missing
    DatasetField *findField(const QString &name) const;
    QStringList fieldNames() const;

    // ---- rows for grids (0-based positions among the rows held)
    int fetchedRowCount() const { return int(m_rows.size()); }
    bool allFetched() const { return m_allFetched; }
    int fetchMore(int rows);         // rows read
    int currentRow() const { return m_current; }
    QVariant valueAt(int row, int field) const;
    QString displayTextAt(int row, int field);
    QString textAt(int row, int field);

    void addObserver(DatasetObserver *observer);
    void removeObserver(DatasetObserver *observer);
    // Silences the observers (and the details' following) until the matching
    // enableControls(), which sends one reset.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

private:
    friend class DatasetField;
    friend class DatasetUse;
    void acquireUse();
    void releaseUse();
    struct Link
    {
        QString masterField;
        QString param;
        QString linkField;
    };

    QSqlDatabase database() const;
    QVariant activeValue(int index) const;
    QVariant activeOldValue(int index) const;
    void setActiveValue(int index, const QVariant &stored);
    QString fieldText(const DatasetField &field, bool displayText);
    void runFieldChange(DatasetField &field);

    std::unique_ptr<QSqlQuery> openCursor();
    void releaseCursor();
    void buildFields(const QSqlQuery &query);
    void startReading(std::unique_ptr<QSqlQuery> cursor);
    void setFieldValue(DatasetField &field, const QVariant &value);
    bool readBack(const QVariant &key, QList<QVariant> &values);
    QVariant bindable(const DatasetField &field, const QVariant &stored) const;
    QString label() const;
    int fetchRows(int count);
    void ensureFetched(int index);
    QList<QVariant> readRow(const QSqlQuery &query);
    void computeCalcFields(QList<QVariant> &values);
    void bindParams(QSqlQuery &query, const QStringList &names, const QVariant &extra = {}) const;
    QVariant masterKey() const;

    void checkActive() const;
    void checkCanModify() const;
    void postDetails();
    void writeRow();
    void rereadRow();
    void ensureWriteMetadata();
    QVariant nextKeyValue();
    void moveTo(int row, bool fireAfterScroll);
    void rowChangedHere(bool forceDetails);
    void detailsFollow(bool force);
    void insertRow(bool atEnd);
    void followMaster(bool force);
    void resetToClosed();
    void fire(const DatasetEvents::Handler &handler);
    bool matches(int row, const QList<int> &fields, const QVariantList &values, LocateOptions options) const;

    template <typename F>
    void notify(F &&f);

    QString m_connectionName;
    QString m_sql;
    QString m_positionalSql;
    QStringList m_paramNames;
    QHash<QString, QVariant> m_params;
    QString m_updatingTable;
    QString m_keyField = QStringLiteral("PK_ID");
    QString m_keyGenerator;
    bool m_keyGeneratorSet = false;
    Dataset *m_master = nullptr;
    Link m_link;
    QVariant m_linkedKey;
    QList<Dataset *> m_details;
    bool m_readOnly = false;
    int m_fetchBatch = 50;

    struct CalcDef
    {
        QString name;
        DatasetField::Kind kind;
        int size;
    };
    QList<CalcDef> m_calcDefs;
    std::vector<std::unique_ptr<DatasetField>> m_fields;
    QHash<QString, int> m_fieldIndex;
    QHash<QString, FieldEvents> m_fieldEvents;
    QString m_fieldsSql;           // the SQL the fields were made for
    int m_dataFieldCount = 0;      // fields from the SQL; calculated ones follow

    std::unique_ptr<QSqlQuery> m_cursor;
    bool m_allFetched = true;
    std::vector<QByteArray> m_rows;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    qint64 m_serverCount = -1;     // COUNT(*) at the last open, -1 when not asked
    int m_countAdjust = 0;         // rows posted or deleted here since then

    State m_state = State::Inactive;
    QList<QVariant> m_buffer;      // the row under edit or insert
    QList<QVariant> m_oldBuffer;
    QList<bool> m_assigned;
    bool m_modified = false;
    int m_insertReturnRow = -1;

    // Row whose values fields read while a grid asks for its text, and the
    // values of a row being read while its calculated fields are computed.
    int m_displayRow = -1;
    QList<QVariant> *m_calcValues = nullptr;

    bool m_writeMetadataReady = false;
    QSet<QString> m_storedColumns;

    QList<DatasetObserver *> m_observers;
    int m_disableCount = 0;
    bool m_changedWhileDisabled = false;
    bool m_quietFetch = false;     // rows read while opening are announced by the reset
    bool m_resetAnnounced = false; // a detail's reopening has told its observers already
    bool m_closedWithMaster = false;
    bool m_openWhileUsed = false;
    int m_useCount = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Dataset::LocateOptions)

} // namespace zqx
