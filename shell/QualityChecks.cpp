/*
 * Defines the Quality Assurance reports as SQL with column captions and titles, assembles the QA
 * warning message, and runs the repair utilities that change accounts, policies, vehicles, members
 * and tasks in bulk. Each repair opens a ScopedTransaction and runs its statements through exec,
 * or through prepared and run. Those helpers raise DatasetError when a prepare or execution is
 * refused. Commit is called only after the last statement, so a raise skips it. The counts
 * returned add up the rows each statement reports as affected. Progress callbacks are optional and
 * receive the step done and the step total.
 */
#include "shell/QualityChecks.h"

#include "accounts/MemberRules.h"
#include "core/app/PluralU.h"
#include "core/app/Symcript.h"
#include "core/app/Utils.h"
#include "core/data/DatasetError.h"
#include "core/db/ScopedTransaction.h"
#include "policies/PolicyLine.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zqx::shell::quality {

namespace {

// Takes the named connection without opening it and makes the query forward-only, since each
// result here is read once from front to back. A statement that fails to prepare raises with the
// driver's error text.
QSqlQuery prepared(const QString &connectionName, const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatasetError(QStringLiteral("The statement could not be prepared."), query.lastError().text());
    return query;
}

// numRowsAffected reports -1 when the driver cannot tell, and that is counted as 0.
int run(QSqlQuery &query)
{
    if (!query.exec())
        throw DatasetError(QStringLiteral("The database refused the change."), query.lastError().text());
    return qMax(0, query.numRowsAffected());
}

// Binds the values by position in list order, so their order must match the ? markers.
int exec(const QString &connectionName, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q = prepared(connectionName, sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    return run(q);
}

// Hidden policies carry this character in their number.
const QString HiddenMark = QStringLiteral("\u00bb");

// Active, not hidden auto policies with the total of their active vehicles.
QString autoTotals()
{
    // Returns a FROM/WHERE fragment ending in a blank, so callers can append "AND ..." conditions
    // and ORDER BY. The inner join drops auto policies that have no active vehicles. The vehicle
    // sum is rounded to two places, as callers also round the premium before comparing. COALESCE
    // lets a null policy number count as not hidden.
    return QStringLiteral("FROM DETA D JOIN (SELECT FK_ID, ROUND(SUM(PREMIUM), 2) AS TOTAL FROM DETA_AUTOS "
                          "WHERE STATUS = 'A' GROUP BY FK_ID) V ON V.FK_ID = D.PK_ID "
                          "WHERE D.STATUS = 'A' AND POSITION('\u00bb' IN COALESCE(D.POLNUM, '')) = 0 ");
}

} // namespace

// Lists active accounts that have no active row in VIEW_POLICY_SUMMARY.
Report ActiveAccountsWithoutActivePolicies()
{
    return {QStringLiteral("SELECT H.PK_ID, H.LASTNAME, H.FIRSTNAME, H.ADDRESS1, H.CITY, H.STATE, H.ZIP, H.PRODUCER "
                           "FROM HOUSEHOLD H WHERE H.STATUS = 'A' AND NOT EXISTS (SELECT 1 FROM VIEW_POLICY_SUMMARY V "
                           "WHERE V.FK_ID = H.PK_ID AND V.STAT = 'A') ORDER BY H.LASTNAME, H.FIRSTNAME"),
            {{"PK_ID", "Accnt. No."},
             {"LASTNAME", " Last Name "},
             {"FIRSTNAME", " First Name "},
             {"ADDRESS1", " Address 1 "},
             {"CITY", " City"},
             {"STATE", " State "},
             {"ZIP", " Zip "},
             {"PRODUCER", " CSR "}},
            QStringLiteral("QA: Active Account With No Active Policy "),
            550,
            QStringLiteral("Active account with no active policy")};
}

Report InactiveAutoPoliciesWithActiveVehicles()
{
    return {QStringLiteral("SELECT FK_ID, POLNUM, STAT, VEH_STAT, PRODUCER FROM VIEW_POLICY_SUMMARY "
                           "WHERE LOB = 'Auto' AND 'IP' CONTAINING STAT AND 'A' CONTAINING VEH_STAT "
                           "AND STAT <> '' AND VEH_STAT <> ''"),
            {{"FK_ID", "Accnt. No."},
             {"POLNUM", " Policy #   "},
             {"STAT", " Pol Status   "},
             {"VEH_STAT", " Veh Status   "},
             {"PRODUCER", " Producer   "}},
            QStringLiteral("QA: Vehicles Active but not Policies"),
            550,
            QStringLiteral("Active Vehicles - Inactive Policies")};
}

Report AutoAndVehiclePremiumDiffer()
{
    // Column 5 is DIFFERENCE, so policies whose vehicles exceed the policy premium by the most
    // come first.
    return {QStringLiteral("SELECT D.FK_ID, D.POLNUM, ROUND(COALESCE(D.PREMIUM, 0), 2) AS POL_PREMIUM, V.TOTAL AS "
                           "VEH_TOTAL, V.TOTAL - ROUND(COALESCE(D.PREMIUM, 0), 2) AS DIFFERENCE, D.PRODUCER ") +
                autoTotals() + QStringLiteral("AND V.TOTAL <> ROUND(COALESCE(D.PREMIUM, 0), 2) ORDER BY 5 DESC"),
            {{"FK_ID", "Accnt. No. "},
             {"POLNUM", " Policy #"},
             {"POL_PREMIUM", " Pol Premium "},
             {"VEH_TOTAL", " Tot Veh Prem "},
             {"DIFFERENCE", " Difference "},
             {"PRODUCER", " Producer "}},
            QStringLiteral("QA: Auto & Vehicle Premium Don't Match "),
            550,
            QStringLiteral("Vehicle Premium Reconciliation")};
}

Report ActivePoliciesWithoutPremium()
{
    // A null premium counts as missing, just like zero; vehicle status A or '_' both qualify.
    return {QStringLiteral("SELECT FK_ID, STAT, VEH_STAT, LOB, POLNUM, PREMIUM, PRODUCER FROM VIEW_POLICY_SUMMARY "
                           "WHERE STAT = 'A' AND (VEH_STAT = 'A' OR VEH_STAT = '_') AND (PREMIUM IS NULL OR PREMIUM = 0)"),
            {{"FK_ID", " Accnt. No."},
             {"STAT", " Accnt. Stat."},
             {"VEH_STAT", " Veh Stat."},
             {"LOB", " LOB"},
             {"POLNUM", " Policy Number "},
             {"PREMIUM", " Bad Premium "},
             {"PRODUCER", " Producer "}},
            QStringLiteral("QA: Active Policies with missing or invalid Premium "),
            500,
            QStringLiteral("Active policies with no premium")};
}

QString QualityCheckMessage(const QString &findings)
{
    // Blank findings give an empty string and no header.
    if (findings.trimmed().isEmpty())
        return {};
    QString text = QStringLiteral("*****  *****\r") + QString(53, QChar(0x00AF)) + QStringLiteral("\r") + findings;
    const QString lower = findings.toLower();
    // Hints are chosen by case-insensitive substring, and both hints are appended when both
    // phrases occur.
    if (lower.contains(QLatin1String("active policies found in")))
        text += QStringLiteral("\r\rRun \"Fix common Quality Assurance issues...\" ") +
                QStringLiteral("It's under \"Admin \u2022 Quality Control Utility\", and will automatically ") +
                QStringLiteral("fix incorrect status settings.");
    if (lower.contains(QLatin1String("vehicle premiums don")))
        text += QStringLiteral("\r\rRun \"Fix Auto premium & Vehicle Premium don't match.\" ") +
                QStringLiteral("It's under \"Admin \u2022 Quality Control Utility\". Double-click takes you ") +
                QStringLiteral("to the account (and policy in question if the Auto Screen is open).");
    return text;
}

int ReconcilePolicyStatusToAccountStatus(const QString &connectionName, const Progress &progress)
{
    ScopedTransaction transaction(connectionName);
    const QList<PolicyLine> &lines = policyLines();
    const int steps = int(lines.size()) + 1;
    int changed = 0;
    // The vehicles of the auto policies of such accounts first, while their
    // policies are still recognisable as active.
    changed += exec(connectionName,
                    QStringLiteral("UPDATE DETA_AUTOS V SET V.STATUS = (SELECT H.STATUS FROM DETA D JOIN HOUSEHOLD H ON "
                                   "H.PK_ID = D.FK_ID WHERE D.PK_ID = V.FK_ID) WHERE V.STATUS = 'A' AND EXISTS (SELECT 1 "
                                   "FROM DETA D JOIN HOUSEHOLD H ON H.PK_ID = D.FK_ID WHERE D.PK_ID = V.FK_ID AND "
                                   "D.STATUS = 'A' AND H.STATUS IN ('I', 'P'))"));
    if (progress)
        progress(1, steps);
    int step = 1;
    for (const PolicyLine &line : lines) {
        // The table name comes from the fixed list of policy lines.
        changed += exec(connectionName,
                        QStringLiteral("UPDATE %1 P SET P.STATUS = (SELECT H.STATUS FROM HOUSEHOLD H WHERE H.PK_ID = "
                                       "P.FK_ID) WHERE P.STATUS = 'A' AND EXISTS (SELECT 1 FROM HOUSEHOLD H WHERE "
                                       "H.PK_ID = P.FK_ID AND H.STATUS IN ('I', 'P'))")
                            .arg(QLatin1String(line.table)));
        if (progress)
            progress(++step, steps);
    }
    transaction.commit();
    return changed;
}

int InactivateAccountsWithoutActivePolicies(const QString &connectionName)
{
    ScopedTransaction transaction(connectionName);
    const int changed = exec(connectionName,
                             QStringLiteral("UPDATE HOUSEHOLD H SET H.STATUS = 'I' WHERE H.STATUS = 'A' AND NOT EXISTS "
                                            "(SELECT 1 FROM VIEW_POLICY_SUMMARY V WHERE V.FK_ID = H.PK_ID AND V.STAT = "
                                            "'A')"));
    transaction.commit();
    return changed;
}

// Only raises premiums. A policy whose active vehicles total 120.50 against a premium of 100 gets
// 120.50, while one with a premium of 150 is left alone and counted in `remaining`. All key and
// total pairs are read before any update runs.
int RaiseAutoPremiumToVehicleTotal(const QString &connectionName, int &remaining)
{
    ScopedTransaction transaction(connectionName);
    QSqlQuery below = prepared(connectionName, QStringLiteral("SELECT D.PK_ID, V.TOTAL ") + autoTotals() +
                                                   QStringLiteral("AND V.TOTAL > ROUND(COALESCE(D.PREMIUM, 0), 2)"));
    run(below);
    QList<QPair<qint64, QVariant>> raises;
    while (below.next())
        raises.append({below.value(0).toLongLong(), below.value(1)});
    int changed = 0;
    for (const auto &[key, total] : raises)
        changed += exec(connectionName, QStringLiteral("UPDATE DETA SET PREMIUM = ? WHERE PK_ID = ?"), {total, key});
    QSqlQuery above = prepared(connectionName, QStringLiteral("SELECT COUNT(*) ") + autoTotals() +
                                                   QStringLiteral("AND V.TOTAL < ROUND(COALESCE(D.PREMIUM, 0), 2)"));
    run(above);
    // Counted after the raises, inside the same transaction.
    remaining = above.next() ? above.value(0).toInt() : 0;
    transaction.commit();
    return changed;
}

QString AutoPremiumFixDoneText(int remaining)
{
    // Other counts are worded through PluralEN of "is" and "case" and IntToWords of the count.
    if (remaining == 0)
        return QStringLiteral("Finished. Nothing to fix.  Nice going.");
    return QStringLiteral("There ") + PluralEN(remaining, QStringLiteral("is")) + QLatin1Char(' ') + IntToWords(remaining) +
           QLatin1Char(' ') + PluralEN(remaining, QStringLiteral("case")) +
           QStringLiteral(" where policy premium does not match ") +
           QStringLiteral("vehicle total. Please use the \"Show\" utility to fix one at a time.");
}

// An SSN longer than 9 characters is unscrambled if scrambled and stripped of dashes, so a dashed
// 11-character number becomes 9 digits before it is rescrambled. Any non-empty SSN or licence that
// is not scrambled gets scrambled. A row is updated only when something was scrambled in this
// pass, and empty values are written as NULL.
int ReencryptMemberData(const QString &connectionName, const Progress &progress)
{
    ScopedTransaction transaction(connectionName);
    QSqlQuery members = prepared(connectionName, QStringLiteral("SELECT PK_ID, SSN, DRLICENSE FROM FAMILYMEMBERS"));
    run(members);
    struct Row
    {
        qint64 key;
        QString ssn, licence;
    };
    QList<Row> rows;
    // All member rows are read before any update to FAMILYMEMBERS runs.
    while (members.next())
        rows.append({members.value(0).toLongLong(), members.value(1).toString(), members.value(2).toString()});
    int changed = 0;
    for (int i = 0; i < rows.size(); ++i) {
        Row row = rows.at(i);
        bool scrambledNow = false;
        QString ssn = row.ssn;
        if (ssn.size() > 9) {
            if (MemberRules::IsScrambled(ssn))
                ssn = UnscrambleText(ssn);
            ssn.remove(QLatin1Char('-'));
        }
        if (!ssn.isEmpty() && !MemberRules::IsScrambled(ssn)) {
            ssn = ScrambleText(ssn);
            scrambledNow = true;
        }
        QString licence = row.licence;
        if (!licence.isEmpty() && !MemberRules::IsScrambled(licence)) {
            licence = ScrambleText(licence);
            scrambledNow = true;
        }
        if (scrambledNow)
            changed += exec(connectionName, QStringLiteral("UPDATE FAMILYMEMBERS SET SSN = ?, DRLICENSE = ? WHERE PK_ID = ?"),
                            {ssn.isEmpty() ? QVariant() : QVariant(ssn),
                             licence.isEmpty() ? QVariant() : QVariant(licence), row.key});
        if (progress)
            progress(i + 1, int(rows.size()));
    }
    transaction.commit();
    return changed;
}

int AddAllActiveToMailingList(const QString &connectionName)
{
    ScopedTransaction transaction(connectionName);
    // Sets Y on every account with status A, whatever its flag was before.
    const int changed = exec(connectionName, QStringLiteral("UPDATE HOUSEHOLD SET MAILING_LIST = 'Y' WHERE STATUS = 'A'"));
    transaction.commit();
    return changed;
}

int RemoveInactiveFromMailingList(const QString &connectionName)
{
    ScopedTransaction transaction(connectionName);
    const int changed = exec(connectionName, QStringLiteral("UPDATE HOUSEHOLD SET MAILING_LIST = 'N' WHERE STATUS = 'I'"));
    transaction.commit();
    return changed;
}

// Steps the latest renewal forward in whole years until it is no longer before today. A renewal
// equal to today is kept, and an invalid one gives today. For example, a renewal in March three
// years back, with today in May, gives March of next year.
QDate NextReviewDate(const QDate &latestRenewal, const QDate &today)
{
    QDate date = latestRenewal.isValid() ? latestRenewal : today;
    while (today > date)
        date = date.addMonths(12);
    return date;
}

int ResetAllAccountReviewDates(const QString &connectionName, const QDate &today, const Progress &progress)
{
    static const char *const tables[] = {"DETA", "DETB",  "DETF",  "DETEQ",   "DETU",  "DETL",
                                         "DETC", "DETW", "DETHLTH", "DETFLD", "DETS"};
    ScopedTransaction transaction(connectionName);
    // The latest renewal of each account over its policies of any status.
    QHash<qint64, QDate> latest;
    for (const char *table : tables) {
        QSqlQuery q = prepared(connectionName,
                               QStringLiteral("SELECT FK_ID, MAX(RENEWAL) FROM %1 GROUP BY FK_ID").arg(QLatin1String(table)));
        run(q);
        while (q.next()) {
            const qint64 key = q.value(0).toLongLong();
            const QDate renewal = q.value(1).toDate();
            // operator[] inserts an invalid date the first time a key is seen, which the floor
            // below replaces.
            QDate &best = latest[key];
            if (!best.isValid())
                best = QDate(1990, 1, 1);
            if (renewal.isValid() && renewal > best)
                best = renewal;
        }
    }
    QSqlQuery accounts = prepared(connectionName, QStringLiteral("SELECT PK_ID, STATUS FROM HOUSEHOLD"));
    run(accounts);
    QList<QPair<qint64, QString>> rows;
    while (accounts.next())
        rows.append({accounts.value(0).toLongLong(), accounts.value(1).toString()});
    int changed = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const auto &[key, status] = rows.at(i);
        if (status != QLatin1String("I")) {
            const QDate date = NextReviewDate(latest.value(key), today);
            changed += exec(connectionName, QStringLiteral("UPDATE HOUSEHOLD SET DATELAST = ? WHERE PK_ID = ?"), {date, key});
        }
        if (progress)
            progress(i + 1, int(rows.size()));
    }
    transaction.commit();
    return changed;
}

int ClearUserDefinedField(const QString &connectionName, int index)
{
    // Indexes outside 0 to 9 return -1 without touching the database. Indexes 0 to 4 set
    // BUSERDEFINED0 to BUSERDEFINED4 to 'N', and 5 to 9 set SUSERDEFINED0 to SUSERDEFINED4 to an
    // empty string; index 7 clears SUSERDEFINED2. Every account row is updated.
    if (index < 0 || index > 9)
        return -1;
    // The column comes from this fixed list, never from text.
    const QString column = index < 5 ? QStringLiteral("BUSERDEFINED%1").arg(index)
                                     : QStringLiteral("SUSERDEFINED%1").arg(index - 5);
    const QString value = index < 5 ? QStringLiteral("'N'") : QStringLiteral("''");
    ScopedTransaction transaction(connectionName);
    const int changed = exec(connectionName, QStringLiteral("UPDATE HOUSEHOLD SET %1 = %2").arg(column, value));
    transaction.commit();
    return changed;
}

int DeleteCompletedTasks(const QString &connectionName, const QString &onlyUserName)
{
    ScopedTransaction transaction(connectionName);
    // An empty user name deletes every satisfied task; otherwise only tasks whose PNAME equals
    // that name are deleted.
    const int changed =
        onlyUserName.isEmpty()
            ? exec(connectionName, QStringLiteral("DELETE FROM PENDING WHERE ITEM_SATISFIED = 'Y'"))
            : exec(connectionName, QStringLiteral("DELETE FROM PENDING WHERE ITEM_SATISFIED = 'Y' AND PNAME = ?"),
                   {onlyUserName});
    transaction.commit();
    return changed;
}

} // namespace zqx::shell::quality
