// zqx_maintenance_bench: the daily maintenance (ages, renewals with their
// receivables and log rows, scheduled cancels) over a number of due
// policies, timed against one set-based SQL pass that makes the same
// changes. Usage:
//
//   zqx_maintenance_bench <database.fdb> [--policies N] [--today YYYY-MM-DD]
//
// The database (a generated agency) is only read: each side works on a copy
// of its own in a temporary folder. On each copy the agency's own policies
// are kept out of the renewals (the synthetic ones below are what is
// renewed), then N active policies spread over the eleven renewed lines are
// added, each due within its term (one term to roll, as on a day the run
// was not missed), with a commission setup of 10 % for their carriers. The
// two copies are compared afterwards: the same receivables, the same dates,
// the same log and the same cancels.
#include "accounting/DailyMaintenance.h"
#include "core/app/SessionState.h"
#include "core/db/DatabaseConnection.h"
#include "policies/PolicyLine.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

using namespace zqx;

namespace {

// The synthetic policies cycle through this many carriers, and each carrier gets one commission
// row.
const int kCarriers = 5;

void say(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// Adds a named embedded connection to the copy. The user comes from ZQX_DB_USER (default SYSDBA)
// and the password from ZQX_DB_PASSWORD.
bool openCopy(const QString &name, const QString &file)
{
    QSqlDatabase db = addFirebirdConnection(name);
    if (!openFirebird(db, file, QStringLiteral("EMBEDDED"), QString(),
                      qEnvironmentVariable("ZQX_DB_USER", QStringLiteral("SYSDBA")),
                      qEnvironmentVariable("ZQX_DB_PASSWORD"))) {
        say(QStringLiteral("cannot open %1: %2").arg(file, db.lastError().text()));
        return false;
    }
    return true;
}

// Binds values positionally in list order. On a prepare or exec failure it prints the first 200
// characters of the SQL with the error and returns false, and every caller then gives up.
bool exec(QSqlQuery &q, const QString &sql, const QVariantList &values = {})
{
    if (!q.prepare(sql)) {
        say(QStringLiteral("%1: %2").arg(sql.left(200), q.lastError().text()));
        return false;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        say(QStringLiteral("%1: %2").arg(sql.left(200), q.lastError().text()));
        return false;
    }
    return true;
}

// A line without a default term is treated as a 12-month term.
int termOf(const RenewalLine &line)
{
    return line.defaultTermMonths > 0 ? line.defaultTermMonths : 12;
}

// The due policies, their carriers and the carriers' setup, in one transaction.
bool seed(const QString &connection, int policies, const QDate &today)
{
    // Everything runs in one transaction. A failure returns false without a commit, and main then
    // exits.
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    db.transaction();
    QSqlQuery q(db);
    // Marks every existing row of each renewal table as not to be renewed, so only the synthetic
    // rows inserted below, which leave that column empty, are due.
    for (const RenewalLine &line : RenewalLines())
        if (!exec(q, QStringLiteral("UPDATE %1 SET AUTO_RENEW_DEFEAT = 'Y'").arg(quotedIdentifier(line.table))))
            return false;
    for (int c = 1; c <= kCarriers; ++c) {
        const QString carrier = QStringLiteral("Bench Carrier %1").arg(c);
        // The carrier name links CARRIERS, POLICYDAT and the policies. The plan "Bench Plan" gets
        // one new and one renewal tier at 0.1 each, which is the 10 % setup.
        if (!exec(q, QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER) VALUES (NEXT VALUE FOR GEN_CARRIERS_ID, ?)"),
                  {carrier})
            || !exec(q, QStringLiteral("INSERT INTO POLICYDAT (PK_ID, CARRIERNAME, RISKCLASS, POLNAME, NUMNEWTIERS, "
                                       "NUMRENTIERS, NEWTIER1PCT, RENTIER1PCT) VALUES (NEXT VALUE FOR "
                                       "GEN_POLICYDAT_ID, ?, 'Other not listed above', 'Bench Plan', 1, 1, 0.1, 0.1)"),
                     {carrier}))
            return false;
    }
    const QList<RenewalLine> &lines = RenewalLines();
    // One prepared insert per line is reused for all of that line's policies. Each exec consumes
    // the five values bound before it.
    QList<QSqlQuery> inserts;
    for (const RenewalLine &line : lines) {
        QSqlQuery insert(db);
        const QString table = QString::fromLatin1(line.table);
        if (!insert.prepare(QStringLiteral("INSERT INTO %1 (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, POLICYNAME, "
                                           "PREMIUM, RENEWAL, POLPERIOD) VALUES (NEXT VALUE FOR %2, 1, 'A', ?, ?, "
                                           "'Bench Plan', ?, ?, ?)")
                                .arg(quotedIdentifier(table), quotedIdentifier(QStringLiteral("GEN_%1_ID").arg(table))))) {
            say(insert.lastError().text());
            return false;
        }
        inserts << insert;
    }
    for (int i = 0; i < policies; ++i) {
        // Policy i goes to line i modulo the number of lines, which spreads the policies
        // round-robin.
        const int l = i % int(lines.size());
        const RenewalLine &line = lines[l];
        QSqlQuery &insert = inserts[l];
        // Due between today and a little less than one term ago.
        const int back = i % (termOf(line) == 6 ? 170 : 360);
        // The policy number is the index zero-padded to 7 digits, for example BENCH-0000042.
        insert.addBindValue(QStringLiteral("BENCH-%1").arg(i, 7, 10, QLatin1Char('0')));
        insert.addBindValue(QStringLiteral("Bench Carrier %1").arg(1 + i % kCarriers));
        // The premium is built from the index: i = 123 gives "223.23".
        insert.addBindValue(QStringLiteral("%1.%2").arg(100 + i % 4900).arg(i % 100, 2, 10, QLatin1Char('0')));
        insert.addBindValue(today.addDays(-back));
        insert.addBindValue(termOf(line));
        if (!insert.exec()) {
            say(insert.lastError().text());
            return false;
        }
    }
    return db.commit();
}

// The same changes as the run, one statement per kind of change and line.
bool setBasedPass(const QString &connection, const QDate &today)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    db.transaction();
    QSqlQuery q(db);
    // Computes whole years from %1 to today, less one if today's month*100+day comes before the
    // birthday's. For example, DOB 1990-08-15 with today 2024-03-01 gives 34, then 301 < 815 gives
    // 33. Each use needs three bindings of today.
    const QString years = QStringLiteral(
        "EXTRACT(YEAR FROM CAST(? AS DATE)) - EXTRACT(YEAR FROM %1) - IIF(EXTRACT(MONTH FROM CAST(? AS DATE)) * 100 "
        "+ EXTRACT(DAY FROM CAST(? AS DATE)) < EXTRACT(MONTH FROM %1) * 100 + EXTRACT(DAY FROM %1), 1, 0)");
    // Ages are recomputed for every dated family member, and that fixed date gets a NULL age.
    // Drivers are updated only when the new age falls in 1..998, so that expression appears twice
    // and binds today six times. The maintenance log is cleared of rows with a positive key.
    if (!exec(q, QStringLiteral("UPDATE FAMILYMEMBERS SET AGE = ") + years.arg(QStringLiteral("DOB"))
                     + QStringLiteral(" WHERE DOB > DATE '1899-12-30'"),
              {today, today, today})
        || !exec(q, QStringLiteral("UPDATE FAMILYMEMBERS SET AGE = NULL WHERE DOB = DATE '1899-12-30'"))
        || !exec(q, QStringLiteral("UPDATE DETA_AUTOS SET DRIVERAGE = ") + years.arg(QStringLiteral("DRIVERDOB"))
                        + QStringLiteral(" WHERE DRIVERAGE > 0 AND DRIVERDOB IS NOT NULL AND ")
                        + years.arg(QStringLiteral("DRIVERDOB")) + QStringLiteral(" BETWEEN 1 AND 998"),
                 {today, today, today, today, today, today})
        || !exec(q, QStringLiteral("DELETE FROM MAINTLOG WHERE PK_ID > 0")))
        return false;
    for (const RenewalLine &line : RenewalLines()) {
        const PolicyLine &pl = policyLine(line.type);
        const QString table = quotedIdentifier(QString::fromLatin1(line.table));
        // The receivable code is bound twice in the receivable insert: inside the TRANSTYPE text
        // and as the last argument of GETCOMMISSIONAMT. ENTEREDBY is grUser.ProducerCode, which
        // main sets.
        const QString code = QString::fromLatin1(pl.receivableCode);
        // Lines with a default term use POLPERIOD when it is positive and the default otherwise.
        // Other lines use POLPERIOD alone, so with the "> 0" test below their policies without a
        // period are never due.
        const QString term = line.defaultTermMonths > 0
                                 ? QStringLiteral("IIF(COALESCE(P.POLPERIOD, 0) > 0, P.POLPERIOD, %1)").arg(line.defaultTermMonths)
                                 : QStringLiteral("P.POLPERIOD");
        // Every statement of the line repeats this condition so they all select the same rows. The
        // receivable's DUEDATE is the 15th of the renewal month when the renewal day is 15 or
        // earlier, otherwise the 15th of the next month: 2024-03-20 gives 2024-04-15.
        const QString due = QStringLiteral("P.STATUS = 'A' AND (P.AUTO_RENEW_DEFEAT IS NULL OR P.AUTO_RENEW_DEFEAT <> 'Y') "
                                           "AND P.RENEWAL <= CAST(? AS DATE) AND %1 > 0").arg(term);
        // One term to roll: the receivable of the term that began on the old renewal date.
        if (!exec(q, QStringLiteral(
                         "INSERT INTO AR (PK_ID, TRANSDATE, CARRIERNO, CARRIER, INVOICENO, POLNUM, PREMIUM_BEFORE, "
                         "PREMIUM_AFTER, ARAMT, ISRECEIPT, TRANSNO, TRANSSOURCE, TRANSTYPE, DUEDATE, ENTEREDDATE, "
                         "ENTEREDBY, NOTES) SELECT NEXT VALUE FOR GEN_AR_ID, P.RENEWAL, COALESCE((SELECT FIRST 1 "
                         "C.PK_ID FROM CARRIERS C WHERE C.CARRIER = P.CARRIER ORDER BY C.PK_ID), 0), P.CARRIER, '', "
                         "P.POLNUM, P.PREMIUM, P.PREMIUM, G.COMMISSION_AMT, 'N', '', 'RWL', ?, "
                         "DATEADD(IIF(EXTRACT(DAY FROM P.RENEWAL) <= 15, 0, 1) MONTH TO "
                         "DATEADD(15 - EXTRACT(DAY FROM P.RENEWAL) DAY TO P.RENEWAL)), CAST(? AS TIMESTAMP), ?, "
                         "IIF(COALESCE(P.PREMIUM, 0) <> 0 AND G.COMMISSION_AMT = 0, "
                         "'Commission Percentage not setup. Manual correction required.', ' ') "
                         "FROM %1 P LEFT JOIN GETCOMMISSIONAMT(P.CARRIER, P.POLICYNAME, P.PREMIUM, ?) G ON 1 = 1 "
                         "WHERE %2 ORDER BY P.PK_ID")
                         .arg(table, due),
                  {QStringLiteral("ZQX renewal (") + code + QStringLiteral(")."), QDateTime(today, QTime(0, 0)),
                   grUser.ProducerCode, code, today}))
            return false;
        // Writes one log row per due policy, typed with the line's log type.
        if (!exec(q, QStringLiteral("INSERT INTO MAINTLOG (PK_ID, FK_ID, POLNUM, POLTYPE, ACTIONCOL) SELECT NEXT VALUE "
                                    "FOR GEN_MAINTLOG_ID, P.FK_ID, P.POLNUM, ?, 'Renewal' FROM %1 P WHERE %2 "
                                    "ORDER BY P.PK_ID")
                         .arg(table, due),
                  {QString::fromLatin1(line.logType), today}))
            return false;
        // Vehicles of due auto policies take the policy's old renewal date as their effective
        // date. This must run before the policy update moves that date.
        if (line.type == ptAuto
            && !exec(q, QStringLiteral("UPDATE DETA_AUTOS V SET EFFECTIVE = (SELECT P.RENEWAL FROM DETA P WHERE "
                                       "P.PK_ID = V.FK_ID) WHERE V.STATUS IN ('A', 'P') AND EXISTS (SELECT 1 FROM "
                                       "DETA P WHERE P.PK_ID = V.FK_ID AND %1)")
                            .arg(due),
                     {today}))
            return false;
        // Lines without an effective time change nothing. Date-time lines get the renewal date at
        // one second past midnight, and the others get that time alone.
        const QString effectiveTime =
            !line.hasEffectiveTime                              ? QString()
            : pl.effectiveTime == EffectiveTimeKind::DateTime ? QStringLiteral(", EFFECTIVETIME = P.RENEWAL + TIME '00:00:01'")
                                                                : QStringLiteral(", EFFECTIVETIME = '00:00:01'");
        // Runs last for the line because it advances RENEWAL by one term, which takes the rows out
        // of the due condition. For example, 2024-01-10 on a 12-month term becomes 2025-01-10.
        if (!exec(q, QStringLiteral("UPDATE %1 P SET EFFECTIVE = P.RENEWAL, RENEWAL = DATEADD(%2 MONTH TO P.RENEWAL), "
                                    "BUSINESS_TYPE = 'RWL'%3 WHERE %4")
                         .arg(table, term, effectiveTime, due),
                  {today}))
            return false;
    }
    // For each cancel pass the log rows are written before the status update, which removes the
    // rows from status 'A'. For vehicles, the policy's key and number come from a join to DETA.
    for (const CancelPass &pass : CancelPasses()) {
        const QString table = quotedIdentifier(QString::fromLatin1(pass.table));
        const bool vehicles = qstrcmp(pass.table, "DETA_AUTOS") == 0;
        const QString log = vehicles
                                ? QStringLiteral("SELECT NEXT VALUE FOR GEN_MAINTLOG_ID, P.FK_ID, P.POLNUM, ?, 'Cancel' "
                                                 "FROM DETA_AUTOS V LEFT JOIN DETA P ON P.PK_ID = V.FK_ID WHERE "
                                                 "V.STATUS = 'A' AND V.CANCEL < CAST(? AS DATE) ORDER BY V.PK_ID")
                                : QStringLiteral("SELECT NEXT VALUE FOR GEN_MAINTLOG_ID, P.FK_ID, P.POLNUM, ?, 'Cancel' "
                                                 "FROM %1 P WHERE P.STATUS = 'A' AND P.CANCEL < CAST(? AS DATE) "
                                                 "ORDER BY P.PK_ID")
                                      .arg(table);
        if (!exec(q, QStringLiteral("INSERT INTO MAINTLOG (PK_ID, FK_ID, POLNUM, POLTYPE, ACTIONCOL) ") + log,
                  {QString::fromLatin1(pass.logType), today})
            || !exec(q, QStringLiteral("UPDATE %1 SET STATUS = 'I' WHERE STATUS = 'A' AND CANCEL < CAST(? AS DATE)")
                            .arg(table),
                     {today}))
            return false;
    }
    // Reuses the key of an existing Renewal record, or takes a new one, so the table keeps one
    // Renewal row, with today's date.
    if (!exec(q, QStringLiteral("UPDATE OR INSERT INTO MAINTENANCERECORD (PK_ID, MAINTENANCETYPE, LASTPERFORMED) "
                                "VALUES (COALESCE((SELECT FIRST 1 PK_ID FROM MAINTENANCERECORD WHERE MAINTENANCETYPE = "
                                "'Renewal'), NEXT VALUE FOR GEN_MAINTENANCERECORD_ID), 'Renewal', ?) MATCHING (PK_ID)"),
              {today}))
        return false;
    return db.commit();
}

// What both sides must agree on, as one line of text.
QString outcome(const QString &connection)
{
    // Reduces each table to counts and sums joined as text. Dates are summed as days from
    // 2000-01-01, so they compare as numbers. A failing query returns its error text in place of
    // the line.
    QSqlQuery q(QSqlDatabase::database(connection, false));
    QStringList parts;
    const QStringList sums{
        QStringLiteral("SELECT COUNT(*) || '/' || COALESCE(SUM(ARAMT), 0) || '/' || COALESCE(SUM(DATEDIFF(DAY FROM "
                       "DATE '2000-01-01' TO TRANSDATE)), 0) || '/' || COALESCE(SUM(DATEDIFF(DAY FROM DATE "
                       "'2000-01-01' TO DUEDATE)), 0) FROM AR"),
        QStringLiteral("SELECT COUNT(*) || '/' || COUNT(DISTINCT POLNUM || POLTYPE || ACTIONCOL) FROM MAINTLOG"),
        QStringLiteral("SELECT COUNT(*) || '/' || COALESCE(SUM(AGE), 0) FROM FAMILYMEMBERS"),
        QStringLiteral("SELECT COUNT(*) || '/' || COALESCE(SUM(DRIVERAGE), 0) || '/' || COALESCE(SUM(DATEDIFF(DAY "
                       "FROM DATE '2000-01-01' TO EFFECTIVE)), 0) FROM DETA_AUTOS WHERE STATUS = 'A'"),
    };
    for (const QString &sql : sums) {
        if (!q.exec(sql) || !q.next())
            return q.lastError().text();
        parts << q.value(0).toString();
    }
    // Adds, for each renewal line, the count of active renewed rows with the sums of their renewal
    // and effective dates.
    for (const RenewalLine &line : RenewalLines()) {
        if (!q.exec(QStringLiteral("SELECT COUNT(*) || '/' || COALESCE(SUM(DATEDIFF(DAY FROM DATE '2000-01-01' TO "
                                   "RENEWAL)), 0) || '/' || COALESCE(SUM(DATEDIFF(DAY FROM DATE '2000-01-01' TO "
                                   "EFFECTIVE)), 0) FROM %1 WHERE STATUS = 'A' AND BUSINESS_TYPE = 'RWL'")
                        .arg(quotedIdentifier(line.table)))
            || !q.next())
            return q.lastError().text();
        parts << q.value(0).toString();
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // The defaults are 100000 policies and the current date.
    int policies = 100000;
    QDate today = QDate::currentDate();
    QString source;
    // Any argument that is not an option becomes the source, and the last one wins.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--policies") && i + 1 < args.size())
            policies = args[++i].toInt();
        else if (args[i] == QLatin1String("--today") && i + 1 < args.size())
            today = QDate::fromString(args[++i], Qt::ISODate);
        else
            source = args[i];
    }
    // A --policies value that is not a number reads as 0, so it fails here like an invalid
    // --today.
    if (source.isEmpty() || policies < 1 || !today.isValid()) {
        say(QStringLiteral("usage: zqx_maintenance_bench <database.fdb> [--policies N] [--today YYYY-MM-DD]"));
        return 2;
    }
    QTemporaryDir dir;
    const QString runFile = dir.filePath(QStringLiteral("run.fdb"));
    const QString setFile = dir.filePath(QStringLiteral("set.fdb"));
    // Both sides start from identical copies in a fresh folder.
    if (!QFile::copy(source, runFile) || !QFile::copy(source, setFile)) {
        say(QStringLiteral("cannot copy %1 into %2").arg(source, dir.path()));
        return 1;
    }
    // Both copies are made readable and writable by their owner, whatever the source's
    // permissions.
    for (const QString &f : {runFile, setFile})
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
    // Both sides record this producer code: the run through grUser, the set-based pass by binding
    // it.
    grUser.ProducerCode = QStringLiteral("BEN");

    QElapsedTimer clock;
    double runSeconds = 0, setSeconds = 0;
    MaintenanceReport report;
    {
        // Seeding happens before the clock starts, so only RunDailyMaintenance is timed.
        if (!openCopy(QStringLiteral("run"), runFile) || !seed(QStringLiteral("run"), policies, today))
            return 1;
        clock.start();
        report = RunDailyMaintenance(QStringLiteral("run"), today);
        runSeconds = clock.nsecsElapsed() / 1e9;
        // The run counts only if it ran, was not ended early and reported no errors.
        if (!report.ran || report.ended || !report.errors.isEmpty()) {
            say(QStringLiteral("the run did not complete: ") + report.memo.join(QLatin1Char(' '))
                + report.details.join(QLatin1Char(' ')));
            return 1;
        }
    }
    {
        if (!openCopy(QStringLiteral("set"), setFile) || !seed(QStringLiteral("set"), policies, today))
            return 1;
        // start() restarts the same clock for the set-based side.
        clock.start();
        if (!setBasedPass(QStringLiteral("set"), today))
            return 1;
        setSeconds = clock.nsecsElapsed() / 1e9;
    }
    // Both outcomes are read before the connections are closed and removed.
    const QString runOutcome = outcome(QStringLiteral("run"));
    const QString setOutcome = outcome(QStringLiteral("set"));
    for (const char *name : {"run", "set"}) {
        QSqlDatabase::database(QString::fromLatin1(name), false).close();
        QSqlDatabase::removeDatabase(QString::fromLatin1(name));
    }

    say(QStringLiteral("database %1  synthetic due policies %2  run day %3")
            .arg(source)
            .arg(policies)
            .arg(today.toString(Qt::ISODate)));
    say(QStringLiteral("renewed %1, cancelled %2").arg(report.renewed).arg(report.cancelled));
    say(QStringLiteral("figure                 unit  ZQX        set-based  ratio"));
    // The ratio is the run's time divided by the set-based time, to one decimal, and 0 when the
    // set-based time is 0.
    say(QStringLiteral("maintenance.daily_run  s     %1 %2 %3")
            .arg(runSeconds, -10, 'f', 2)
            .arg(setSeconds, -10, 'f', 2)
            .arg(setSeconds > 0 ? runSeconds / setSeconds : 0, 0, 'f', 1));
    // For example, 12 s over 100000 policies gives 0.120 ms per policy.
    say(QStringLiteral("per policy             ms    %1 %2")
            .arg(runSeconds * 1000 / policies, -10, 'f', 3)
            .arg(setSeconds * 1000 / policies, -10, 'f', 3));
    // The timings are printed first. A mismatch then prints both outcome lines and exits with code
    // 1.
    if (runOutcome != setOutcome) {
        say(QStringLiteral("same result: NO\n  run: %1\n  set: %2").arg(runOutcome, setOutcome));
        return 1;
    }
    say(QStringLiteral("same result: yes"));
    return 0;
}
