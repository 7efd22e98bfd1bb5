#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace zqx {

class Dataset;
struct FieldEvents;

// One field of a dataset: typed access to its value in the dataset's current
// row (or, inside a get-text or calc-fields handler, the row being shown or
// read).
//
// Fields are made when the dataset first opens and kept while its SQL stays
// the same, so a reference stays good across the reopening of a detail; after
// setSql() look fields up again. Reading a field of a closed dataset gives
// null. Writing needs the dataset in edit or insert state (calculated fields:
// only inside the calc-fields handler).
//
// Amounts (NUMERIC columns) are exact: read and write them with asCents /
// setAsCents or as decimal text; value() gives them as decimal text such as
// "12.30". They are never handed out as floating point. (They reach the engine
// as text; QtSql's driver reads them through a double, which is exact to the
// cent up to 90 trillion.)
class DatasetField
{
public:
    enum class Kind { Integer, Numeric, Float, String, Boolean, Date, Time, DateTime, Memo, Blob };

    QString name() const { return m_name; }
    Kind kind() const { return m_kind; }
    int scale() const { return m_scale; }     // decimals of a Numeric field
    int size() const { return m_size; }       // characters of a String field, else 0
    bool isCalculated() const { return m_calculated; }
    int index() const { return m_index; }
    Dataset &dataset() const { return *m_dataset; }
    // The table and column the value comes from; empty for expressions.
    QString relation() const { return m_relation; }
    QString sourceColumn() const { return m_sourceColumn; }

    bool isNull() const;
    QVariant value() const;     // null: an invalid QVariant
    // The value before the current edit began (null for a row being inserted).
    QVariant oldValue() const;
    void setValue(const QVariant &value);
    void clear();

    QString asString() const;   // the ordinary text; empty for null
    void setAsString(const QString &text); // empty text clears all but String fields
    qint64 asInteger() const;   // 0 for null
    void setAsInteger(qint64 value);
    qint64 asCents() const;     // Numeric or Integer fields; 0 for null
    void setAsCents(qint64 cents);
    double asFloat() const;     // Float and Integer fields only
    void setAsFloat(double value);
    bool asBoolean() const;
    void setAsBoolean(bool value);
    QDate asDate() const;
    void setAsDate(const QDate &date);
    QTime asTime() const;
    void setAsTime(const QTime &time);
    QDateTime asDateTime() const;
    void setAsDateTime(const QDateTime &dateTime);
    QByteArray asBytes() const;
    void setAsBytes(const QByteArray &bytes);

    // Text through the field's get-text handler: for editing, and for showing.
    QString text() const;
    QString displayText() const;
    // Text from the user, through the field's set-text handler.
    void setText(const QString &text);

    FieldEvents &events();

    // Conversions shared with the dataset: a value into the field's stored
    // form (throws DatasetError when it does not fit), and stored values as
    // ordinary text. Dates show as MM/dd/yyyy, times as h:mm:ss AP.
    static QVariant toStored(Kind kind, int scale, const QVariant &value);
    static QString formatStored(Kind kind, int scale, const QVariant &stored);
    static QString kindName(Kind kind);
    // A NUMERIC value as the driver delivers it, in units of 10^-scale.
    static QVariant fromDriverDecimal(const QVariant &value, int scale);

private:
    friend class Dataset;
    DatasetField(Dataset *dataset, int index, const QString &name, Kind kind, int scale, int size, bool calculated,
                 const QString &relation, const QString &sourceColumn);

    Dataset *m_dataset;
    int m_index;
    QString m_name;
    Kind m_kind;
    int m_scale;
    int m_size;
    bool m_calculated;
    QString m_relation;
    QString m_sourceColumn;
    bool m_fixedChar = false;      // CHAR(n): the engine pads it with blanks
};

} // namespace zqx
