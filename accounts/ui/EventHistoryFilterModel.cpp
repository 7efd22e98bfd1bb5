/*
 * Wraps a DatasetModel in a sort and filter proxy. sourceValue reads raw values straight from the
 * dataset by turning a grid column into a field index. data() reformats EVENT_TIMESTAMP and PHONE
 * for display. filterAcceptsRow applies the single column filter set by setColumnFilter, which
 * also tries to read the filter text as a date. The time column is found by its field name, not
 * its position.
 */
#include "accounts/ui/EventHistoryFilterModel.h"
#include "core/app/Utils.h"

#include "accounts/EventHistoryRules.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"

#include <QDateTime>

namespace zqx::accounts {

EventHistoryFilterModel::EventHistoryFilterModel(DatasetModel &source, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_source(source)
{
    setSourceModel(&source);
}

bool EventHistoryFilterModel::isTimeColumn(int column) const
{
    return m_source.columns().value(column) == QLatin1String("EVENT_TIMESTAMP");
}

QVariant EventHistoryFilterModel::sourceValue(int sourceRow, int column) const
{
    // A column with no field gives an empty QVariant, which data() shows as an empty string.
    const int field = m_source.fieldIndex(column);
    return field < 0 ? QVariant() : m_source.dataset().valueAt(sourceRow, field);
}

void EventHistoryFilterModel::setColumnFilter(int column, const QString &text)
{
    m_column = column;
    m_text = text.trimmed();
    m_date = QDate();
    if (isTimeColumn(column)) {
        // The date formats are tried in order and the first valid parse wins. For example,
        // "2024-03-07" is read only by the third format, while text such as "smith" leaves m_date
        // invalid and falls back to text matching.
        for (const char *format : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
            m_date = QDate::fromString(m_text, QString::fromLatin1(format));
            if (m_date.isValid())
                break;
        }
    }
    // invalidateFilter re-runs filterAcceptsRow on every source row before listeners are told
    // through filterChanged.
    invalidateFilter();
    emit filterChanged();
}

QVariant EventHistoryFilterModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid() && isTimeColumn(index.column())) {
        const QDateTime time = sourceValue(mapToSource(index).row(), index.column()).toDateTime();
        return time.isValid() ? time.toString(EventHistoryRules::DateFormat() + QStringLiteral(" hh:mm:ss"))
                              : QString();
    }
    // Phones are stored as digits and shown as everywhere else.
    if (role == Qt::DisplayRole && index.isValid() && m_source.columns().value(index.column()) == QLatin1String("PHONE"))
        return GetProperPhoneFormat(sourceValue(mapToSource(index).row(), index.column()).toString());
    return QSortFilterProxyModel::data(index, role);
}

bool EventHistoryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // An empty filter, or a column outside the source's range, accepts every row.
    if (m_text.isEmpty() || m_column < 0 || m_column >= m_source.columnCount())
        return true;
    // A date that was parsed takes priority over text matching: the row matches when its time is
    // on that day.
    if (m_date.isValid())
        return EventHistoryRules::SameDay(sourceValue(sourceRow, m_column).toDateTime(), m_date);
    QString shown;
    // Event times are matched against the same string data() shows, so a partial filter such as
    // "14:05" can match. Other columns are matched against the source model's display text.
    if (isTimeColumn(m_column)) {
        const QDateTime time = sourceValue(sourceRow, m_column).toDateTime();
        shown = time.isValid() ? time.toString(EventHistoryRules::DateFormat() + QStringLiteral(" hh:mm:ss"))
                               : QString();
    } else {
        shown = m_source.data(m_source.index(sourceRow, m_column)).toString();
    }
    return shown.contains(m_text, Qt::CaseInsensitive);
}

} // namespace zqx::accounts
