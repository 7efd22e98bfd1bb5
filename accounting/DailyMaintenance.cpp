/*
 * Runs the once-a-day database maintenance. RunDailyMaintenance first claims the day through
 * ClaimMaintenanceDay, then refreshes family-member and driver ages, empties MAINTLOG, and walks
 * RenewalLines and then CancelPasses in table order. For each renewal line it reads the due active
 * policies into memory, rolls their dates with RollRenewal, and hands each one to renewOne, which
 * updates the policy, writes one receivable per rolled term and adds one MAINTLOG row. RowGroups
 * puts every policy under a savepoint and commits every kRowsPerCommit rows, so a failing policy
 * is undone alone and reported while the others go on. Progress leaves through the optional
 * MaintenanceProgress callbacks, and every memo line is also kept in the report.
 */
#include "accounting/DailyMaintenance.h"

#include "accounting/CommissionReceivables.h"
#include "core/app/SessionState.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/db/ScopedTransaction.h"
#include "policies/PolicyLine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace zqx {

namespace {

// A DOB equal to this date gets a NULL age in updateAges, only later DOBs get a computed age, and
// earlier ones are left as they are.
const QDate kDayZero(1899, 12, 30);
// Used as MAINTENANCETYPE of the day's record and as ACTIONCOL of each renewal log row;
// MaintenanceDue and ClaimMaintenanceDay must read the same word or they would look at different
// rows.
const QString kRenewal = QStringLiteral("Renewal");

// The error's message, plus the database's text after a space when there is any; used for
// per-policy details and for the run's final error line.
QString errorText(const DatasetError &e)
{
    return e.databaseText().isEmpty() ? e.message() : e.message() + QLatin1Char(' ') + e.databaseText();
}

// The line goes into report.memo whether or not a line callback is set, so a run with no window
// still keeps its full record.
void emitLine(const MaintenanceProgress &p, MaintenanceReport &report, const QString &text)
{
    report.memo << text;
    if (p.line)
        p.line(text);
}

void emitStep(const MaintenanceProgress &p, int done, int total)
{
    if (p.step)
        p.step(done, total);
}

// Adds one MAINTLOG row for a renewed or cancelled policy. Inside RowGroups::run it runs on the
// same connection after the row's savepoint, so a failure later in the row undoes it too.
void appendLog(const QString &connectionName, qint64 account, const QString &polNum, const QString &type,
               const QString &action)
{
    Dataset log(connectionName);
    log.setSql(QStringLiteral("INSERT INTO MAINTLOG (PK_ID, FK_ID, POLNUM, POLTYPE, ACTIONCOL) VALUES "
                              "(NEXT VALUE FOR GEN_MAINTLOG_ID, :FK_ID, :POLNUM, :POLTYPE, :ACTIONCOL)"));
    log.setParam(QStringLiteral("FK_ID"), account);
    log.setParam(QStringLiteral("POLNUM"), polNum);
    log.setParam(QStringLiteral("POLTYPE"), type);
    log.setParam(QStringLiteral("ACTIONCOL"), action);
    log.execute();
}

// The lowest PK_ID wins when several carriers share the name, and a name with no row yields 0,
// which is then written as CARRIERNO.
qint64 carrierKey(const QString &connectionName, const QString &carrier)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT FIRST 1 PK_ID FROM CARRIERS WHERE CARRIER = :CARRIER ORDER BY PK_ID"));
    q.setParam(QStringLiteral("CARRIER"), carrier);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

// One due policy as read by the renewal select; term is POLPERIOD in months and is replaced by the
// line's default before rolling when it is zero or less.
struct RenewalCandidate
{
    qint64 key = 0;
    qint64 account = 0;
    QString carrier;
    QString policyName;
    Money premium;
    QString polNum;
    // The renewal date as read; renewOne's update matches only while the row still holds this
    // date.
    QDate renewal;
    int term = 0;
};

// One renewal receivable (UpdateAR_via_dlgRenewals) for the term starting on `termStart`.
void writeRenewalReceivable(const QString &connectionName, const RenewalCandidate &p, const QString &lineCode,
                            const QDate &termStart, const QDate &today)
{
    // When this comes back zero with a nonzero premium, RenewalReceivableNotes asks for the
    // commission percentage to be set up.
    const Money commission = GetCommissionAmt(connectionName, p.carrier, p.policyName, p.premium, lineCode);
    Dataset ar(connectionName);
    // Premium and amounts are bound as decimal text and cast to NUMERIC(18,2) in SQL;
    // PREMIUM_BEFORE and PREMIUM_AFTER both take the same premium, and INVOICENO and TRANSNO stay
    // empty.
    ar.setSql(QStringLiteral(
        "INSERT INTO AR (PK_ID, TRANSDATE, CARRIERNO, CARRIER, INVOICENO, POLNUM, PREMIUM_BEFORE, PREMIUM_AFTER, ARAMT, "
        "ISRECEIPT, TRANSNO, TRANSSOURCE, TRANSTYPE, DUEDATE, ENTEREDDATE, ENTEREDBY, NOTES) VALUES ("
        "NEXT VALUE FOR GEN_AR_ID, :TRANSDATE, :CARRIERNO, :CARRIER, '', :POLNUM, CAST(:PREMIUM AS NUMERIC(18,2)), "
        "CAST(:PREMIUM AS NUMERIC(18,2)), CAST(:ARAMT AS NUMERIC(18,2)), 'N', '', 'RWL', :TRANSTYPE, :DUEDATE, "
        ":ENTEREDDATE, :ENTEREDBY, :NOTES)"));
    // TRANSDATE is the term's start, not today, so a policy rolled over two terms gets two
    // receivables, each dated at its own start.
    ar.setParam(QStringLiteral("TRANSDATE"), termStart);
    ar.setParam(QStringLiteral("CARRIERNO"), carrierKey(connectionName, p.carrier));
    ar.setParam(QStringLiteral("CARRIER"), p.carrier);
    ar.setParam(QStringLiteral("POLNUM"), p.polNum);
    ar.setParam(QStringLiteral("PREMIUM"), p.premium.toString());
    ar.setParam(QStringLiteral("ARAMT"), commission.toString());
    ar.setParam(QStringLiteral("TRANSTYPE"), QStringLiteral("ZQX renewal (") + lineCode + QStringLiteral(")."));
    ar.setParam(QStringLiteral("DUEDATE"), ARDueDate(termStart));
    // Midnight of today, so every receivable of a run carries the same entered stamp.
    ar.setParam(QStringLiteral("ENTEREDDATE"), QDateTime(today, QTime(0, 0)));
    ar.setParam(QStringLiteral("ENTEREDBY"), grUser.ProducerCode);
    ar.setParam(QStringLiteral("NOTES"), RenewalReceivableNotes(p.premium, p.carrier, p.policyName, commission));
    ar.execute();
}

// Rolls one policy and writes its receivables and log row, all or nothing.
// False when another run rolled it meanwhile.
bool renewOne(const QString &connectionName, const RenewalLine &line, const RenewalCandidate &p,
              const RolledDates &dates, const QDate &today)
{
    const PolicyLine &pl = policyLine(line.type);
    Dataset update(connectionName);
    // The old renewal date in the condition keeps a parallel run from
    // rolling the same policy twice.
    // The effective time is a time of day on most lines, but a date and time
    // on health and surplus: there the new effective day at 00:00:01.
    const bool dateTime = pl.effectiveTime == EffectiveTimeKind::DateTime;
    // STATUS = 'A' in the condition also leaves out a policy that was cancelled between the select
    // and this update.
    update.setSql(QStringLiteral("UPDATE ") + quotedIdentifier(QString::fromLatin1(line.table))
                  + QStringLiteral(" SET RENEWAL = :NEW_RENEWAL, EFFECTIVE = :EFFECTIVE, BUSINESS_TYPE = 'RWL'")
                  + (!line.hasEffectiveTime ? QString()
                     : dateTime             ? QStringLiteral(", EFFECTIVETIME = :EFFECTIVETIME")
                                            : QStringLiteral(", EFFECTIVETIME = '00:00:01'"))
                  + QStringLiteral(" WHERE PK_ID = :PK_ID AND RENEWAL = :OLD_RENEWAL AND STATUS = 'A'"));
    update.setParam(QStringLiteral("NEW_RENEWAL"), dates.renewal);
    update.setParam(QStringLiteral("EFFECTIVE"), dates.effective);
    if (line.hasEffectiveTime && dateTime)
        update.setParam(QStringLiteral("EFFECTIVETIME"), QDateTime(dates.effective, QTime(0, 0, 1)));
    update.setParam(QStringLiteral("PK_ID"), p.key);
    update.setParam(QStringLiteral("OLD_RENEWAL"), p.renewal);
    // Any count but one means the row no longer matches (rolled by another run, or no longer
    // active); returning before any receivable is written keeps receivables tied to a roll that
    // really happened.
    if (update.execute() != 1)
        return false;
    // Auto policies also move the effective date of their active and pending vehicles ('A', 'P')
    // to the new effective date.
    if (line.type == ptAuto) {
        Dataset vehicles(connectionName);
        vehicles.setSql(QStringLiteral("UPDATE DETA_AUTOS SET EFFECTIVE = :EFFECTIVE WHERE FK_ID = :PK_ID "
                                       "AND STATUS IN ('A', 'P')"));
        vehicles.setParam(QStringLiteral("EFFECTIVE"), dates.effective);
        vehicles.setParam(QStringLiteral("PK_ID"), p.key);
        vehicles.execute();
    }
    const QString lineCode = QString::fromLatin1(pl.receivableCode);
    // One receivable per rolled term: anchor R, term 6, today R + 7 months gives termStarts R and
    // R + 6 months, so two receivables.
    for (const QDate &start : dates.termStarts)
        writeRenewalReceivable(connectionName, p, lineCode, start, today);
    // The log row comes last, so it exists only when the roll and every receivable went through.
    appendLog(connectionName, p.account, p.polNum, QString::fromLatin1(line.logType), kRenewal);
    return true;
}

// Rows are written in groups of this many, each group one transaction: a
// commit is a synchronous write of the database, and one per policy made
// the run wait on the disk. Each row stays all or nothing inside its group
// through a savepoint; a crash loses at most the open group, whose policies
// are still due and are rolled by the next run.
constexpr int kRowsPerCommit = 200;

// Groups per-row work into transactions of kRowsPerCommit rows: run opens a ScopedTransaction on
// demand, puts each row under the MAINTENANCE_ROW savepoint and counts it whether it succeeded or
// failed, and reaching the limit commits and resets. The caller must call commit after its loop;
// otherwise the last partial group is left uncommitted when the object goes away.
class RowGroups
{
public:
    explicit RowGroups(const QString &connectionName) : m_connection(connectionName) {}

    // Runs `row` under a savepoint; a DatasetError undoes the row alone and
    // is raised again for the caller to report.
    template<class F> auto run(F &&row)
    {
        if (!m_group)
            m_group = std::make_unique<ScopedTransaction>(m_connection);
        statement(QStringLiteral("SAVEPOINT MAINTENANCE_ROW"));
        try {
            auto result = row();
            statement(QStringLiteral("RELEASE SAVEPOINT MAINTENANCE_ROW"));
            // A row is counted only after its savepoint is released, so a commit made here never
            // splits a row.
            countRow();
            return result;
        } catch (const DatasetError &) {
            // Undo this row alone, count it anyway so a run of failing rows still reaches the
            // commit limit, and rethrow; the group's earlier rows stay pending.
            statement(QStringLiteral("ROLLBACK TO SAVEPOINT MAINTENANCE_ROW"));
            countRow();
            throw;
        }
    }

    // With no group open this only resets the count; the next run call opens a fresh group.
    void commit()
    {
        if (m_group)
            m_group->commit();
        m_group.reset();
        m_rows = 0;
    }

private:
    void statement(const QString &sql)
    {
        // Straight to the driver: a savepoint affects no rows to count.
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        // The false argument takes the named connection without opening it; a failed statement
        // becomes a DatasetError like every other error the run handles.
        if (!q.exec(sql))
            throw DatasetError(QStringLiteral("The maintenance could not mark its place."), q.lastError().text());
    }
    void countRow()
    {
        // With 200, rows 1 to 200 share one transaction and row 201 opens the next.
        if (++m_rows >= kRowsPerCommit)
            commit();
    }

    QString m_connection;
    // Null between groups; owning it here ties the open transaction to this object's life.
    std::unique_ptr<ScopedTransaction> m_group;
    int m_rows = 0;
};

// Sets AGE to the completed years on today, in one transaction. The SQL expression takes a year
// off while this year's birthday is still ahead, comparing month * 100 + day: born on month 5 day
// 20, today month 5 day 19 gives 519 < 520, so one less; %1 becomes the column name.
void updateAges(const QString &connectionName, const QDate &today)
{
    const QString years = QStringLiteral(
        "EXTRACT(YEAR FROM CAST(:TODAY AS DATE)) - EXTRACT(YEAR FROM %1) - CASE WHEN "
        "EXTRACT(MONTH FROM CAST(:TODAY AS DATE)) * 100 + EXTRACT(DAY FROM CAST(:TODAY AS DATE)) < "
        "EXTRACT(MONTH FROM %1) * 100 + EXTRACT(DAY FROM %1) THEN 1 ELSE 0 END");
    ScopedTransaction transaction(connectionName);
    Dataset members(connectionName);
    // DOB > day zero skips the day-zero date and anything earlier; the next statement clears the
    // age of rows holding that date exactly.
    members.setSql(QStringLiteral("UPDATE FAMILYMEMBERS SET AGE = ") + years.arg(QStringLiteral("DOB"))
                   + QStringLiteral(" WHERE DOB > :DAY_ZERO"));
    members.setParam(QStringLiteral("TODAY"), today);
    members.setParam(QStringLiteral("DAY_ZERO"), kDayZero);
    members.execute();
    Dataset zero(connectionName);
    zero.setSql(QStringLiteral("UPDATE FAMILYMEMBERS SET AGE = NULL WHERE DOB = :DAY_ZERO"));
    zero.setParam(QStringLiteral("DAY_ZERO"), kDayZero);
    zero.execute();
    transaction.commit();
}

// Same birthday test on DRIVERDOB, but only rows that already have a positive age and a DOB are
// touched, and only when the new value falls within 1 to 998; any other row keeps its stored age.
void updateDriverAges(const QString &connectionName, const QDate &today)
{
    const QString years = QStringLiteral(
        "(EXTRACT(YEAR FROM CAST(:TODAY AS DATE)) - EXTRACT(YEAR FROM DRIVERDOB) - CASE WHEN "
        "EXTRACT(MONTH FROM CAST(:TODAY AS DATE)) * 100 + EXTRACT(DAY FROM CAST(:TODAY AS DATE)) < "
        "EXTRACT(MONTH FROM DRIVERDOB) * 100 + EXTRACT(DAY FROM DRIVERDOB) THEN 1 ELSE 0 END)");
    ScopedTransaction transaction(connectionName);
    Dataset drivers(connectionName);
    drivers.setSql(QStringLiteral("UPDATE DETA_AUTOS SET DRIVERAGE = ") + years
                   + QStringLiteral(" WHERE DRIVERAGE > 0 AND DRIVERDOB IS NOT NULL AND ") + years
                   + QStringLiteral(" BETWEEN 1 AND 998"));
    drivers.setParam(QStringLiteral("TODAY"), today);
    drivers.execute();
    transaction.commit();
}

} // namespace

// The list order is the order of the renewal passes. The third field is the default term in months
// used when POLPERIOD is zero or less: auto rolls by 6, most lines by 12, and life by 0, so a life
// policy without a term is skipped. The fourth says whether the table has an EFFECTIVETIME column
// to set.
const QList<RenewalLine> &RenewalLines()
{
    static const QList<RenewalLine> lines{
        {ptAuto, "DETA", 6, true, "Auto", "Renewing auto policies.", "renewing auto policies."},
        {ptBoat, "DETB", 12, true, "Boat", "Renewing boat policies.", "renewing boat policies."},
        {ptCommercial, "DETC", 12, false, "Commercial", "Renewing commercial policies.",
         "renewing Commercial policies."},
        {ptFire, "DETF", 12, true, "Fire", "Renewing fire policies.", "renewing Fire policies"},
        {ptEarthQuake, "DETEQ", 12, true, "Earthquake", "Renewing earthquake policies.",
         "renewing Earthquake policies."},
        {ptUmbrella, "DETU", 12, false, "Umbrella", "Renewing umbrella policies.", "renewing Umbrella policies."},
        {ptSurplus, "DETS", 12, true, "Surplus", "Renewing surplus (Misc) policies.",
         "renewing Surplus (Misc) policies."},
        {ptWorkComp, "DETW", 12, false, "Work Comp", "Renewing workers comp policies.",
         "renewing Workers Comp policies."},
        {ptFlood, "DETFLD", 12, false, "Flood", "Renewing flood policies.", "renewing Flood policies."},
        {ptHealth, "DETHLTH", 12, true, "Health", "Renewing health policies.", "renewing Health policies."},
        {ptLife, "DETL", 0, false, "Life", "Renewing life policies.", "renewing Life policies."},
    };
    return lines;
}

// Cancel passes run in this order after all renewals; the run spots the DETA_AUTOS entry by its
// table name and selects vehicles with a join to DETA for the policy number and account.
const QList<CancelPass> &CancelPasses()
{
    static const QList<CancelPass> passes{
        {"DETA", "Auto", "Scheduled Cancel: Auto Policies.", "cancelling auto policies."},
        {"DETA_AUTOS", "Vehicle", "Scheduled Cancel: Vehicles.", "cancelling Vehicles."},
        {"DETB", "Boat", "Scheduled Cancel: Boat Policies.", "cancelling Boat policies."},
        {"DETC", "Commercial", "Scheduled Cancel: Commercial Policies.", "cancelling Commercial policies."},
        {"DETF", "Fire", "Scheduled Cancel: Fire Policies.", "cancelling Fire policies."},
        {"DETFLD", "Flood", "Scheduled Cancel: Flood Policies.", "cancelling Flood policies."},
        {"DETHLTH", "Health", "Scheduled Cancel: Health Policies.", "cancelling Health policies."},
        {"DETL", "Life", "Scheduled Cancel: Life Policies.", "cancelling Life policies."},
        {"DETS", "Surplus", "Scheduled Cancel: Surplus Policies.", "cancelling Surplus policies."},
        {"DETU", "Umbrella", "Scheduled Cancel: Umbrella Policies.", "cancelling Umbrella policies."},
        {"DETW", "Work Comp", "Scheduled Cancel: Work Comp Policies.", "cancelling Workers Compensation policies."},
        // Earthquake policies are renewed by the run, so they are cancelled by it too.
        {"DETEQ", "Earthquake", "Scheduled Cancel: Earthquake Policies.", "cancelling Earthquake policies."},
    };
    return passes;
}

// Returns dates with an invalid renewal when the renewal is invalid, the term is under one month
// or the renewal is still after today; the caller reads an invalid renewal as nothing to roll.
RolledDates RollRenewal(const QDate &renewal, int termMonths, const QDate &today)
{
    RolledDates d;
    if (!renewal.isValid() || termMonths < 1 || renewal > today)
        return d;
    int k = 0;
    QDate next = renewal;
    // Each step adds k * term months to the anchor instead of one term to the previous date, so
    // month-end days do not drift. Anchor R, term 12, today R + 13 months: R and R + 12 are
    // recorded, the loop stops at R + 24 with k = 2.
    while (next <= today) {
        d.termStarts << next;
        ++k;
        next = renewal.addMonths(k * termMonths);
    }
    d.renewal = next;
    // k is at least 1 here because renewal <= today put the anchor itself into termStarts; in the
    // trace above, effective is R + 12.
    d.effective = renewal.addMonths((k - 1) * termMonths);
    return d;
}

// Born on 29 February, the birthday counts from 1 March in common years, since 28 February is
// still before the birth day.
int CompletedYears(const QDate &birth, const QDate &today)
{
    int years = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return years;
}

// With no record MAX gives NULL and the run counts as due. This only reads; ClaimMaintenanceDay is
// what takes the day.
bool MaintenanceDue(const QString &connectionName, const QDate &today)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT MAX(LASTPERFORMED) FROM MAINTENANCERECORD WHERE MAINTENANCETYPE = :TYPE"));
    q.setParam(QStringLiteral("TYPE"), kRenewal);
    q.open();
    return q.field(0).isNull() || q.field(0).asDate() < today;
}

// Tries to move the existing record to today; when no row moves, it either finds the record
// already at today or later and gives up, or finds no record and inserts one in the same
// transaction.
bool ClaimMaintenanceDay(const QString &connectionName, const QDate &today)
{
    ScopedTransaction transaction(connectionName);
    Dataset claim(connectionName);
    claim.setSql(QStringLiteral("UPDATE MAINTENANCERECORD SET LASTPERFORMED = :TODAY WHERE MAINTENANCETYPE = :TYPE "
                                "AND (LASTPERFORMED IS NULL OR LASTPERFORMED < :TODAY)"));
    claim.setParam(QStringLiteral("TODAY"), today);
    claim.setParam(QStringLiteral("TYPE"), kRenewal);
    const int claimed = claim.execute();
    if (claimed == 0) {
        Dataset exists(connectionName);
        exists.setSql(QStringLiteral("SELECT COUNT(*) FROM MAINTENANCERECORD WHERE MAINTENANCETYPE = :TYPE"));
        exists.setParam(QStringLiteral("TYPE"), kRenewal);
        exists.open();
        if (exists.field(0).asInteger() > 0)
            return false; // somebody ran today already
        Dataset insert(connectionName);
        insert.setSql(QStringLiteral("INSERT INTO MAINTENANCERECORD (PK_ID, MAINTENANCETYPE, LASTPERFORMED) VALUES "
                                     "(NEXT VALUE FOR GEN_MAINTENANCERECORD_ID, :TYPE, :TODAY)"));
        insert.setParam(QStringLiteral("TYPE"), kRenewal);
        insert.setParam(QStringLiteral("TODAY"), today);
        try {
            insert.execute();
        } catch (const DatasetError &e) {
            // The day's row is unique (IDX_MAINTENANCERECORD_DAY): a
            // workstation that inserted it first has the day, and this one
            // stays out. This transaction's snapshot may not show that row, so
            // the engine's refusal is what tells.
            if (e.databaseText().contains(QLatin1String("IDX_MAINTENANCERECORD_DAY"), Qt::CaseInsensitive))
                return false;
            throw;
        }
    }
    transaction.commit();
    return true;
}

// Joins the problems into one sentence: the first one present opens it and each later one adds its
// ", and ..." form. Zero premium and a blank carrier give "Premium is missing or incorrect, and
// Carrier Name is missing. Manual correction required."; no problem gives a single space.
QString RenewalReceivableNotes(Money premium, const QString &carrier, const QString &policyName, Money commission)
{
    QString notes;
    auto add = [&notes](const char *first, const char *later) {
        notes += QString::fromLatin1(notes.isEmpty() ? first : later);
    };
    if (premium.isZero())
        add("Premium is missing or incorrect", "");
    if (carrier.trimmed().isEmpty())
        add("Carrier Name is missing", ", and Carrier Name is missing");
    if (policyName.trimmed().isEmpty())
        add("Policy Name is missing", ", and Policy Name is missing");
    // A zero commission is flagged only when there is a premium to earn it on.
    if (commission.isZero() && !premium.isZero())
        add("Commission Percentage not setup", ", and Commission Percentage not setup");
    return notes.isEmpty() ? QStringLiteral(" ") : notes + QStringLiteral(". Manual correction required.");
}

// A report with ran false comes back when another caller already has the day. A failing policy
// goes into errors and details and the loop goes on; a failing select or commit in a renewal line
// adds an "Error ..." memo line and moves to the next line; an error from the driver ages, the log
// clear or a cancel pass ends the run with ended set.
MaintenanceReport RunDailyMaintenance(const QString &connectionName, const QDate &today,
                                      const MaintenanceProgress &progress)
{
    MaintenanceReport report;
    if (!ClaimMaintenanceDay(connectionName, today))
        return report;
    report.ran = true;
    // Names the part now running; both error handlers read it to say where the run stopped.
    QString step;
    try {
        step = QStringLiteral("renewing Family Member ages.");
        emitLine(progress, report, QStringLiteral("Updating Family Member ages."));
        try {
            updateAges(connectionName, today);
        } catch (const DatasetError &) {
            // The ages are refreshed again tomorrow; they never stop the renewals.
        }
        step = QStringLiteral("renewing Driver age.");
        emitLine(progress, report, QStringLiteral("Updating Driver Age"));
        updateDriverAges(connectionName, today);

        {
            Dataset clear(connectionName);
            // Emptied once before any pass, so MAINTLOG holds only this run's renewals and
            // cancellations.
            clear.setSql(QStringLiteral("DELETE FROM MAINTLOG WHERE PK_ID > 0"));
            clear.execute();
        }

        for (const RenewalLine &line : RenewalLines()) {
            step = QString::fromLatin1(line.step);
            emitLine(progress, report, QString::fromLatin1(line.progress));
            try {
                Dataset select(connectionName);
                // Active policies only: a prospect is not bound and earns nothing.
                select.setSql(QStringLiteral("SELECT PK_ID, FK_ID, CARRIER, POLICYNAME, PREMIUM, POLNUM, RENEWAL, "
                                             "POLPERIOD FROM ")
                              + quotedIdentifier(QString::fromLatin1(line.table))
                              + QStringLiteral(" WHERE (AUTO_RENEW_DEFEAT IS NULL OR AUTO_RENEW_DEFEAT <> 'Y') "
                                               "AND STATUS = 'A' AND RENEWAL <= :TODAY ORDER BY PK_ID"));
                select.setParam(QStringLiteral("TODAY"), today);
                select.open();
                // Read fully and closed before any update, so no policy row is changed while the
                // select is still open.
                QList<RenewalCandidate> candidates;
                for (select.first(); !select.eof(); select.next()) {
                    RenewalCandidate c;
                    c.key = select.field(0).asInteger();
                    c.account = select.field(1).asInteger();
                    c.carrier = select.field(2).asString();
                    c.policyName = select.field(3).asString();
                    c.premium = Money::fromCents(select.field(4).asCents());
                    c.polNum = select.field(5).asString();
                    c.renewal = select.field(6).asDate();
                    c.term = int(select.field(7).asInteger());
                    candidates << c;
                }
                select.close();
                int done = 0;
                RowGroups groups(connectionName);
                for (RenewalCandidate &c : candidates) {
                    emitStep(progress, ++done, int(candidates.size()));
                    if (c.term <= 0)
                        c.term = line.defaultTermMonths;
                    if (c.term <= 0)
                        continue; // a life policy without a term is never renewed
                    const RolledDates dates = RollRenewal(c.renewal, c.term, today);
                    if (!dates.renewal.isValid())
                        continue;
                    try {
                        // renewOne returning false (the row was rolled or changed meanwhile)
                        // counts neither as renewed nor as an error.
                        if (groups.run([&] { return renewOne(connectionName, line, c, dates, today); }))
                            ++report.renewed;
                    } catch (const DatasetError &e) {
                        report.details << c.polNum + QStringLiteral(": ") + errorText(e);
                        // The label, a tab and the policy number; auto errors carry an "(AR
                        // record)" tag.
                        report.errors << QString::fromLatin1(line.logType) + QStringLiteral(":   \t") + c.polNum
                                             + (line.type == ptAuto ? QStringLiteral("  (AR record)") : QString());
                    }
                }
                // Commits the last partial group; without it this line's final rows would stay
                // uncommitted.
                groups.commit();
            } catch (const DatasetError &) {
                // The rest of this line's candidates are dropped; groups already committed stay.
                emitLine(progress, report, QStringLiteral("Error ") + step);
            }
        }

        for (const CancelPass &pass : CancelPasses()) {
            step = QString::fromLatin1(pass.step);
            emitLine(progress, report, QString::fromLatin1(pass.progress));
            const bool vehicles = qstrcmp(pass.table, "DETA_AUTOS") == 0;
            Dataset select(connectionName);
            // CANCEL < today leaves a policy whose cancel date is today active until the next
            // day's run. The LEFT JOIN still selects a vehicle whose parent row is gone.
            select.setSql(vehicles ? QStringLiteral("SELECT V.PK_ID, P.POLNUM, P.FK_ID FROM DETA_AUTOS V "
                                                    "LEFT JOIN DETA P ON P.PK_ID = V.FK_ID WHERE V.STATUS = 'A' "
                                                    "AND V.CANCEL IS NOT NULL AND V.CANCEL < :TODAY ORDER BY V.PK_ID")
                                   : QStringLiteral("SELECT PK_ID, POLNUM, FK_ID FROM ")
                                         + quotedIdentifier(QString::fromLatin1(pass.table))
                                         + QStringLiteral(" WHERE STATUS = 'A' AND CANCEL IS NOT NULL "
                                                          "AND CANCEL < :TODAY ORDER BY PK_ID"));
            select.setParam(QStringLiteral("TODAY"), today);
            select.open();
            QList<std::tuple<qint64, QString, qint64>> rows;
            for (select.first(); !select.eof(); select.next())
                rows << std::make_tuple(select.field(0).asInteger(), select.field(1).asString(),
                                        select.field(2).asInteger());
            select.close();
            int done = 0;
            RowGroups groups(connectionName);
            for (const auto &[key, polNum, account] : rows) {
                emitStep(progress, ++done, int(rows.size()));
                // The init-captures copy the loop's structured bindings, which a lambda cannot
                // name directly before C++20.
                const bool cancelled = groups.run([&, key = key, polNum = polNum, account = account] {
                    Dataset update(connectionName);
                    update.setSql(QStringLiteral("UPDATE ") + quotedIdentifier(QString::fromLatin1(pass.table))
                                  + QStringLiteral(" SET STATUS = 'I' WHERE PK_ID = :PK_ID AND STATUS = 'A'"));
                    update.setParam(QStringLiteral("PK_ID"), key);
                    // Zero rows means the row left STATUS 'A' since the select; no log row is
                    // written for it.
                    if (update.execute() != 1)
                        return false;
                    appendLog(connectionName, account, polNum, QString::fromLatin1(pass.logType),
                              QStringLiteral("Cancel"));
                    return true;
                });
                if (cancelled)
                    ++report.cancelled;
            }
            groups.commit();
        }
        step = QStringLiteral("Logging Maintenance performed.");
    } catch (const DatasetError &e) {
        // The counts of renewals and cancellations made before the error stay in the report.
        report.ended = true;
        emitLine(progress, report, QStringLiteral("An error occured while ") + step);
        emitLine(progress, report, QString());
        emitLine(progress, report, QStringLiteral("Message:") + errorText(e));
        return report;
    }
    emitLine(progress, report, QString());
    emitLine(progress, report, QStringLiteral("Finished."));
    // (0, 0) tells the progress bar that the run is over.
    emitStep(progress, 0, 0);
    return report;
}

} // namespace zqx
