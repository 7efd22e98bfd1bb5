#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// Brings the shared database's schema up to date at every start of the main
// program. The installer ships the base schema (schema/base.sql); every later
// change is one step of an ordered list, each knowing by itself whether it is
// done (a MAINTENANCERECORD row with its key, or the presence of an object),
// so the list runs on every start and on every workstation and only reads on
// an up-to-date database.
//
// Every step that changes metadata does so in one transaction, or probes the
// catalogue before each change, so a step interrupted half-way completes at
// the next start instead of failing for ever; a step is recorded only after
// its work succeeded.
namespace zqx {

// True when the catalogue holds an object of that kind and name. The name is
// compared in upper case; the kind ("TABLE", "VIEW", "GENERATOR", "TRIGGER",
// "INDEX", "DOMAIN", "PROCEDURE", "CONSTRAINT") without regard to case. An
// unknown kind raises zqx::Error "Unsupported object type: <kind>"; a failing
// query raises zqx::Error with the server's message.
bool ObjectExistsInDB(QSqlDatabase &db, const QString &objectName, const QString &objectType);

// True when no other user is attached to the database (the server's own
// system attachments do not count). Otherwise tells the user that everybody
// else must log out, shows who is connected (see setConnectionListPresenter),
// closes `db`, asks the program to end (see terminationRequested) and
// returns false.
bool isExclusive(QSqlDatabase &db);

// Runs the upgrade list on the administrator connection `db`. Never raises:
// a step that stops the run leaves the remaining steps for the next start,
// is written to the trace log with its error and is reported to the
// administrator through the message service.
void ModifyDatabaseIfNeeded(QSqlDatabase &db);

// Makes ConnectToDatabase run ModifyDatabaseIfNeeded in its administrator pass.
void installSchemaUpgrade();

// Shows the list of the database's user attachments after isExclusive has
// found others. The default shows activeUserConnectionsText() as a message
// captioned "Active User Connections"; the program may install its dialog.
using ConnectionListPresenter = std::function<void(QSqlDatabase &db)>;
void setConnectionListPresenter(ConnectionListPresenter presenter);

// One line per user attachment other than the server's own, numbered from 1,
// after a line naming this computer.
QString activeUserConnectionsText(QSqlDatabase &db);

// Set once isExclusive has asked the program to end; start-up ends the
// program when it has unwound. The handler (if any) is called as well.
bool terminationRequested();
void clearTerminationRequest();
void setTerminationHandler(std::function<void()> handler);

// Removes this run's session row; called by the exclusive steps that abort
// the start because others are connected. The data module installs it.
void setSessionRowRemover(std::function<void()> remover);

// The width, in characters, that the users' password column must have to hold
// the salted password hash of the login.
constexpr int kProducerPasswordLength = 200;

// The upgrade list and the protocol its steps share. The step routines live
// in SchemaSteps*.cpp and receive the upgrader and their key.
class SchemaUpgrader
{
public:
    // What a step does when its work fails.
    enum class OnFailure {
        GoesOn,         // not recorded; the list goes on; the run ends as incomplete and
                        // the failure is in the one message shown at its end
        StopsRun,       // the rest of the list waits for the next start
        MessageAndStop, // the step's failure text and the error are shown, then as StopsRun
        MessageAndGoOn, // the step's failure text and the error are shown; the list goes on
    };

    struct Rules
    {
        OnFailure onFailure = OnFailure::GoesOn;
        QString failureText;            // the message steps: shown before the error's text
        bool exclusive = false;         // calls isExclusive before the work
        bool abortWhenNotExclusive = false; // others connected: end the start instead of returning
        bool failingCheckStops = false; // a failing MAINTENANCERECORD check stops the run
        bool failingRecordStops = false; // a failing record insert stops the run
    };

    using Routine = void (*)(SchemaUpgrader &upgrader, const QString &key);
    struct Step
    {
        int number;
        const char *key;
        const char *routine;
        Routine run;
        const char *trace; // the list's own trace line before the step, or nullptr
    };

    explicit SchemaUpgrader(QSqlDatabase db);

    // The steps in their order.
    static const QList<Step> &steps();

    // Runs the list (ModifyDatabaseIfNeeded's body). True only when every step
    // ran without a failure; failures the list went on past are shown to the
    // administrator in one message at the end.
    bool run();

    QSqlDatabase &db() { return m_db; }

    // The protocol for a step keyed by its MAINTENANCERECORD row: check,
    // exclusive guard, work, record. `work` returns false when it decided
    // that nothing is to be recorded (or recorded the key itself).
    void recordKeyedStep(const QString &key, const Rules &rules, const std::function<bool()> &work);
    // A step keyed by the presence of an object: nothing is recorded. A failing
    // probe stops the run.
    void objectKeyedStep(const QString &key, const QString &objectName, const QString &objectType,
                         const Rules &rules, const std::function<void()> &work);

    // The protocol's pieces; each raises zqx::Error on failure.
    bool isRecorded(const QString &key);
    void record(const QString &key);
    bool objectExists(const QString &name, const QString &type);
    bool columnExists(const QString &table, const QString &column);
    QString columnDomain(const QString &table, const QString &column);
    // One statement with :NAME parameters, on its own or in the open transaction.
    void exec(const QString &sql, const QVariantMap &params = {});
    QVariant scalar(const QString &sql, const QVariantMap &params = {});
    QList<QVariantList> rows(const QString &sql, const QVariantMap &params = {});
    // The statements in order in one transaction; nothing when empty.
    void runInTransaction(const QStringList &statements);
    // The statements in order, each committed at once.
    void runEachCommitted(const QStringList &statements);

    // Helpers for the steps' scripts.
    static QStringList tableGrants(const QString &table);
    static QStringList viewGrants(const QString &view);
    // "ALTER TABLE t ADD <column definition>" when the column is missing.
    void addColumnIfMissing(QStringList &script, const QString &table, const QString &column,
                            const QString &definition);

    // Writes a step's failure to the trace log (for failures that are
    // expected and harmless, such as dropping what an old database never had).
    void traceFailure(const QString &key, const QString &message);
    // A failure the list goes on past: traced, and the run is incomplete.
    // `shown` when the user was already told.
    void noteFailure(const QString &key, const QString &message, bool shown = false);

private:
    void handleFailure(const QString &key, const Rules &rules, const QString &message);

    QSqlDatabase m_db;
    QStringList m_unreported; // failures the list went on past, not yet shown
    bool m_failed = false;
};

} // namespace zqx
