/*
 * Presents one query's result rows as a flat, read-only table for the grid window. The constructor
 * sorts the columns once into a yes/no set and a money set. text() formats a cell using those
 * sets, and data() answers each view role from the same text: check boxes for yes/no columns, and
 * the raw value under Qt::UserRole. yesNoNames() builds the name set the constructor expects, from
 * a fixed list plus the agency's captions read through the given connection. The table is held by
 * pointer and read on every call, so it must outlive the model.
 */
#include "QueryResultModel.h"
#include "QueryGridWindow.h"

#include "correspondence/QueryExport.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace zqx::correspondence::ui {

// A column is yes/no when either its field name or its caption is in the set, so a renamed user
// caption still matches. Money is recognised by field name only, against the fixed list below.
QueryResultModel::QueryResultModel(const QueryResultTable *table, QSet<QString> yesNoNames, QObject *parent)
    : QAbstractTableModel(parent)
    , m_table(table)
{
    static const QStringList money{QStringLiteral("Annual Prem."), QStringLiteral("PREMIUM"),
                                   QStringLiteral("Premium"), QStringLiteral("Pol Premium"),
                                   QStringLiteral("Total Vehicle Premium"), QStringLiteral("Difference")};
    for (int c = 0; c < table->fieldNames.size(); ++c) {
        if (yesNoNames.contains(table->fieldNames.at(c)) || yesNoNames.contains(table->captions.value(c)))
            m_yesNo.insert(c);
        if (money.contains(table->fieldNames.at(c)))
            m_money.insert(c);
    }
}

int QueryResultModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: only the invisible root has children, so any valid parent answers 0.
    return parent.isValid() ? 0 : int(m_table->rows.size());
}

int QueryResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table->fieldNames.size());
}

QString QueryResultModel::text(int row, int column) const
{
    // value() gives a null QVariant when a row is shorter than the column count, so a short row
    // reads as empty rather than failing.
    const QVariant v = m_table->rows.at(row).value(column);
    // Any value other than exactly "Y" reads as not checked, including null, "y" and "N".
    if (m_yesNo.contains(column))
        return v.toString() == QLatin1String("Y") ? QStringLiteral("Checked") : QStringLiteral("Not Checked");
    // A null money value falls through to exportText. Otherwise the value gets English grouping
    // and two decimals, e.g. 1234.5 becomes "$1,234.50".
    if (m_money.contains(column) && !v.isNull())
        return QStringLiteral("$") + QLocale(QLocale::English).toString(v.toDouble(), 'f', 2);
    return exportText(v);
}

QVariant QueryResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QVariant v = m_table->rows.at(index.row()).value(index.column());
    // Yes/no cells give no display text and no UserRole value, only the check state and a tooltip,
    // so the view draws a bare check box.
    if (m_yesNo.contains(index.column())) {
        if (role == Qt::CheckStateRole)
            return v.toString() == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::ToolTipRole)
            return text(index.row(), index.column());
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return text(index.row(), index.column());
    case Qt::UserRole: // the value itself, for sorting
        return v;
    case Qt::TextAlignmentRole:
        if (m_money.contains(index.column()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant QueryResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // captions.value() yields an empty caption past the end, which headerText then formats.
    return QueryGridWindow::headerText(m_table->captions.value(section));
}

QStringList QueryResultModel::fixedYesNoNames()
{
    return {QStringLiteral("NONPROFIT"), QStringLiteral("RENTER"), QStringLiteral("DATAVERIFIED"),
            QStringLiteral("VERIFIED"), QStringLiteral("RESIDEBT"), QStringLiteral("GLASS"),
            QStringLiteral("DRIVTRAIN"), QStringLiteral("GOODDRIVER"), QStringLiteral("GOODSTUDENT"),
            QStringLiteral("MAILING_LIST"), QStringLiteral("Mass Mail"), QStringLiteral("DECEASED"),
            QStringLiteral("Deceased"), QStringLiteral("POSTED"), QStringLiteral("RECURRING"),
            QStringLiteral("LIENHOLDERPAYS"), QStringLiteral("BldgRepl"), QStringLiteral("ContentRep"),
            QStringLiteral("Drywall"), QStringLiteral("Plaster"), QStringLiteral("CENTRAL_AIR"),
            QStringLiteral("ADDITIONAL_FURNACE"), QStringLiteral("WOOD_STOVE"), QStringLiteral("WOOD_STOVE_PRIMARY"),
            QStringLiteral("GREENHOUSE"), QStringLiteral("STAINED_GLASS"), QStringLiteral("ORNAMENTAL_STAIRS"),
            QStringLiteral("LAUNDRY_TUB"), QStringLiteral("INTERCOM"), QStringLiteral("SAUNA"),
            QStringLiteral("BURGLAR_ALARM"), QStringLiteral("INDOOR_BBQ"), QStringLiteral("SOLAR_PANELS"),
            QStringLiteral("TRASH_COMPACTOR"), QStringLiteral("CENTRAL_VACUUM"), QStringLiteral("SCREENED_POOL"),
            QStringLiteral("FIRE_SPRINKLERS"), QStringLiteral("SPIRAL_STAIRS"), QStringLiteral("ELECTROSTATIC_FILTER"),
            QStringLiteral("SHOW_SEPARATE_FROM_TUB"), QStringLiteral("UNREPAIRED_PRIOR_DAMAGE"),
            QStringLiteral("BOLTED_TO_FOUNDATION"), QStringLiteral("CRIPPLE_WALLS_BRACED"),
            QStringLiteral("WATERHEATER_SECURED")};
}

// An empty connection name gives only the fixed names and their capitals. Otherwise the agency's
// captions are added, and a query that fails to run is skipped without a message, keeping the
// names gathered so far.
QSet<QString> QueryResultModel::yesNoNames(const QString &connectionName)
{
    const QStringList fixed = fixedYesNoNames();
    QSet<QString> names(fixed.begin(), fixed.end());
    // The database names stored columns in capitals.
    for (const QString &n : fixed)
        names.insert(n.toUpper());
    if (connectionName.isEmpty())
        return names;
    QSqlQuery q(QSqlDatabase::database(connectionName));
    // Takes the captions of the user-defined fields whose names start with 'b', each as written,
    // untrimmed.
    if (q.exec(QStringLiteral("SELECT CAPTION FROM USERDEFINEDCAPTIONS WHERE FIELDNAME STARTING WITH 'b'")))
        while (q.next())
            names.insert(q.value(0).toString());
    if (q.exec(QStringLiteral("SELECT CHECK1, CHECK2 FROM USERDEFINEDPOLICYCAPTIONS")))
        while (q.next()) {
            // Both policy check captions are trimmed, so a caption stored with stray spaces still
            // matches a column caption.
            names.insert(q.value(0).toString().trimmed());
            names.insert(q.value(1).toString().trimmed());
        }
    // Drops the empty name that blank or null captions add, so a column without a caption is not
    // taken as yes/no.
    names.remove(QString());
    // Blank captions show as the defaults, which are yes/no fields too.
    names.insert(QStringLiteral("User Defined Check 1"));
    names.insert(QStringLiteral("User Defined Check 2"));
    return names;
}

} // namespace zqx::correspondence::ui
