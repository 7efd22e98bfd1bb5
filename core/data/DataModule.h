#pragma once
#include "core/db/DatabaseConnection.h"
#include "core/app/SessionState.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "core/data/PhoneLookup.h"

namespace zqx {

class Dataset;
class BirthdayBox;
class ListRules;

// A set of dataset rules that a subsystem puts on the data module's datasets
// and that lives as long as the data module. The data module owns it; the
// subsystem reaches it again with DataModule::ruleSet<T>().
class DataModuleRuleSet
{
public:
    virtual ~DataModuleRuleSet() = default;
};

// Puts one subsystem's rules on a new data module (adoptRuleSet for objects
// that must live with it). Installers run in ascending `order`.
using DataModuleRuleInstaller = void (*)(class DataModule &);

// What DataModuleCreate decided.
struct DataModuleStartResult
{
    bool appCanRun = false; // false: the caller ends the program
    QString errorText;      // the connection's error text, when there was one
};

// The central data module of the main program: it owns the connection
// IBCConnection1 and every dataset the screens bind to, with qHousehold (the
// current account) as master of the account-level datasets. The datasets'
// rules live in classes by subject; this class only builds and wires.
//
// The datasets are members named as the screens and rules know them, built
// from the table in DataModuleDatasets.cpp; their object names are the same,
// so dataset(name) finds them too. A statement-less dataset (qTemp ...) is
// set by whoever uses it.
//
// GUI thread only.
class DataModule : public QObject
{
    Q_OBJECT
public:
    // Creates the connection (not opened) and the datasets. An empty name
    // gives the program's own connection name.
    explicit DataModule(const QString &connectionName = {}, QObject *parent = nullptr);
    ~DataModule() override;

    // The Qt connection name of IBCConnection1.
    QString IBCConnection1;

    // The start-up: connects, resets the session globals, reads the settings
    // and the agency profile, validates the users and decides whether the
    // program can run (also left in Session.AppCanRun). Shows nothing but
    // the messages of the message service; ending the program, the help file
    // and the splash are the caller's. Raises only what StartupValidation
    // raises.
    DataModuleStartResult DataModuleCreate(const QStringList &arguments);
    // Frees PhoneLookupList.
    void DataModuleDestroy();

    // Resets the session globals and reads the first three switches.
    void InitializeGlobalVariables();
    // Reads the remaining settings, the AR reconciliation mode (through
    // qTemp3) and makes sure the VAL folder exists.
    void InitializeUserSettings();
    // Builds Session.UserPasswordList from qProducers and disconnects (the
    // login connects again). Without any user it tells so, starts the
    // administration program and clears AppCanRun; when that program cannot
    // be started it raises zqx::Error after clearing AppCanRun and
    // disconnecting. When the users cannot be read it shows why and clears
    // AppCanRun.
    // What a first start without users says before the program ends.
    static QString FirstStartClosingText();
    void StartupValidation();

    // TaskDialogVerificationClicked: the "Suspend QA messages?" box.
    void TaskDialogVerificationClicked(bool checked) { Session.QASuspendChecked = checked; }

    QString GetComputerName() const { return zqx::GetComputerName(); }
    QString GetSessionMachineName() const { return zqx::GetComputerName(); }
    QString GetWindowsUserName() const { return zqx::GetWindowsUserName(); }

    // The dataset of that object name, or nullptr.
    Dataset *dataset(const QString &name) const;
    const QList<Dataset *> &datasets() const { return m_datasets; }

    // Closes every dataset and the connection.
    void disconnectDatabase();
    // Connects again as DataModuleCreate did (both passes, the same command
    // line) and keeps what was found in the session globals: the login's
    // access grant. Returns the connection's error text, empty on success.
    QString ConnectAgain();

    // Starts a program from the program folder, working folder the program
    // folder, no arguments. Returns an errno value (0 when started). Tests
    // replace it.
    using Launcher = std::function<int(const QString &program, const QString &workingDir)>;
    void setLauncher(Launcher launcher);

    // Removes this run's session row (the start-up's abnormal ends call it).
    // Set by the session code; nothing by default, which is right before the
    // login, when there is no session row yet.
    std::function<void()> SetUSER_FLAGtoN;

    // Connects the way the start-up does; tests replace it to use their own
    // database. Fills the connection on success and returns what it found.
    using Connector = std::function<ConnectionInfo(QSqlDatabase &db, const QStringList &arguments)>;
    void setConnector(Connector connector);

    // Filled by the main window; freed by DataModuleDestroy.
    QList<PhoneLookupEntry> PhoneLookupList;
    // Reads PhoneLookupList; set by the main window. It is not read at
    // start: every account's and member's numbers take seconds to read in a
    // large agency, so the first search that needs them reads them.
    std::function<void()> LoadPhoneLookup;
    bool PhoneLookupLoaded = false;
    bool phoneLookupListCreated() const { return m_phoneListCreated; }

    // The datasets.
    Dataset *qHousehold = nullptr;
    Dataset *qMembers = nullptr;
    Dataset *qLUMemb = nullptr;
    Dataset *qPolSum = nullptr;
    Dataset *qPolSumReport = nullptr;
    Dataset *qClaims = nullptr;
    Dataset *qPremFin = nullptr;
    Dataset *qPremFinPols = nullptr;
    Dataset *qActLog = nullptr;
    Dataset *qActLogShortList = nullptr;
    Dataset *qPmtInfo = nullptr;
    Dataset *qPmtPols = nullptr;
    Dataset *qBldInfo = nullptr;
    Dataset *qEmailFiles = nullptr;
    Dataset *qPending = nullptr;
    Dataset *qInv_Header = nullptr;
    Dataset *qInv_items = nullptr;
    Dataset *qDocManList = nullptr;
    Dataset *qAccountEventHistoryReport = nullptr;
    Dataset *qAuto = nullptr;
    Dataset *qFire = nullptr;
    Dataset *qBoat = nullptr;
    Dataset *qComm = nullptr;
    Dataset *qEquake = nullptr;
    Dataset *qHealth = nullptr;
    Dataset *qLife = nullptr;
    Dataset *qSurp = nullptr;
    Dataset *qUmb = nullptr;
    Dataset *qFlood = nullptr;
    Dataset *qWC = nullptr;
    Dataset *qFin = nullptr;
    Dataset *qVeh = nullptr;
    Dataset *qAend = nullptr;
    Dataset *qFend = nullptr;
    Dataset *qSPP = nullptr;
    Dataset *qBend = nullptr;
    Dataset *qCend = nullptr;
    Dataset *qWC_CL = nullptr;
    Dataset *qCLoc = nullptr;
    Dataset *qCveh = nullptr;
    Dataset *qCequip = nullptr;
    Dataset *qCondo = nullptr;
    Dataset *qCDrv = nullptr;
    Dataset *qCHoldr = nullptr;
    Dataset *qFHoldr = nullptr;
    Dataset *qWHoldr = nullptr;
    Dataset *qBHoldr = nullptr;
    Dataset *qAHoldr = nullptr;
    Dataset *qUHoldr = nullptr;
    Dataset *qAFee = nullptr;
    Dataset *qBFee = nullptr;
    Dataset *qCFee = nullptr;
    Dataset *qEqFee = nullptr;
    Dataset *qFFee = nullptr;
    Dataset *qFldFee = nullptr;
    Dataset *qHlthFee = nullptr;
    Dataset *qLFee = nullptr;
    Dataset *qSFee = nullptr;
    Dataset *qWFee = nullptr;
    Dataset *qFinFee = nullptr;
    Dataset *qUFee = nullptr;
    Dataset *qURmk = nullptr;
    Dataset *qARmk = nullptr;
    Dataset *qBRmk = nullptr;
    Dataset *qCRmk = nullptr;
    Dataset *qFRmk = nullptr;
    Dataset *qWRmk = nullptr;
    Dataset *qWLocs = nullptr;
    Dataset *qWend = nullptr;
    Dataset *qProducers = nullptr;
    Dataset *qSchedResources = nullptr;
    Dataset *qLUCarrier = nullptr;
    Dataset *qCarrierUW = nullptr;
    Dataset *qLUBrokr = nullptr;
    Dataset *qBrokerContacts = nullptr;
    Dataset *qLenders = nullptr;
    Dataset *qMakes = nullptr;
    Dataset *qModels = nullptr;
    Dataset *qModelC = nullptr;
    Dataset *qMakeModel4Editing = nullptr;
    Dataset *qZips = nullptr;
    Dataset *qLUPolNames = nullptr;
    Dataset *qPremFinCo = nullptr;
    Dataset *qCards = nullptr;
    Dataset *qZList = nullptr;
    Dataset *qGroups = nullptr;
    Dataset *qPolUD = nullptr;
    Dataset *qPropMan = nullptr;
    Dataset *qCertholders = nullptr;
    Dataset *qEndList = nullptr;
    Dataset *qAlarm = nullptr;
    Dataset *qPendGrid = nullptr;
    Dataset *qPendRemind = nullptr;
    Dataset *qSchedPending = nullptr;
    Dataset *tblScheduler = nullptr;
    Dataset *qBuckSlip = nullptr;
    Dataset *qbuckPopup = nullptr;
    Dataset *qAR = nullptr;
    Dataset *qinvHdrAdmin = nullptr;
    Dataset *qinvItmsAdmin = nullptr;
    Dataset *qInv_Log = nullptr;
    Dataset *qReconciliation_Tbl = nullptr;
    Dataset *qPolChanges = nullptr;
    Dataset *qPayPeriods = nullptr;
    Dataset *qPeriodList = nullptr;
    Dataset *qSplitCommission = nullptr;
    Dataset *qSharedCommission = nullptr;
    Dataset *qViewFees = nullptr;
    Dataset *qCampaigns = nullptr;
    Dataset *qCampLetrs = nullptr;
    Dataset *qCampTargets = nullptr;
    Dataset *qRptActLog = nullptr;
    Dataset *qRptProduction = nullptr;
    Dataset *qRptSettlement = nullptr;
    Dataset *qRptMaster1 = nullptr;
    Dataset *qRptMaster2 = nullptr;
    Dataset *qRptMaster3 = nullptr;
    Dataset *qCarrierStats = nullptr;
    Dataset *qUserActivityReport = nullptr;
    Dataset *qPolView = nullptr;
    Dataset *qPredefined1 = nullptr;
    Dataset *qPredefined2 = nullptr;
    Dataset *qPredefined3 = nullptr;
    Dataset *qTemp = nullptr;
    Dataset *qTemp1 = nullptr;
    Dataset *qTemp2 = nullptr;
    Dataset *qTemp3 = nullptr;
    Dataset *qTemp4 = nullptr;
    Dataset *qSessions = nullptr;
    Dataset *qSessionLastSeenUpdate = nullptr;
    Dataset *qUserSweep = nullptr;
    Dataset *IBCStoredProc1 = nullptr;

    // ---- shared services (their rules live in DataServices, ChangeStamp,
    // DatasetHelpers; these run them on the data module's own datasets)

    // Soft delete of the current row of `dataset`; the children follow
    // through Cascade_D_Status and the counts through
    // UpdateStatusbarHouseholdCounts, both set by the account rules.
    void HideRecord(Dataset *dataset);
    std::function<void(qint64 key)> Cascade_D_Status;
    std::function<void()> UpdateStatusbarHouseholdCounts;

    // 1 + the other sessions seen within two heartbeats.
    int GetConnectionCount() const;
    // The birthday box of the account screen for the current account.
    void GetCurrentBirthdayList(BirthdayBox *box) const;
    // Entries of PhoneLookupList matching a phone prefix or "last, first";
    // reads the list first when it has not been read yet.
    QList<const PhoneLookupEntry *> FindPhoneMatches(const QString &text) const;
    // Before a forced close: every pending edit or insert is dropped.
    void CancelEditsInsertsInDatamodules();

    // ---- the dataset rules, by subject; installed on the datasets when the
    // data module is made

    ListRules &listRules() const { return *m_listRules; }

    // Each subsystem whose rules library is linked registers its installer
    // once (see the registration file of its folder); every data module made
    // afterwards gets those rules. The core itself installs only the list
    // rules, so a program without the account rules still has a working
    // data module. Registering the same installer twice is harmless.
    static void registerRuleInstaller(DataModuleRuleInstaller installer, int order);
    void adoptRuleSet(std::unique_ptr<DataModuleRuleSet> rules);
    template<class T> T *ruleSet() const
    {
        for (const auto &r : m_ruleSets)
            if (auto *p = dynamic_cast<T *>(r.get()))
                return p;
        return nullptr;
    }

private:
    void buildDatasets();
    void wireRules();
    void wireServices();
    void stopStartup();
    ConnectionInfo connectAndKeep(QSqlDatabase &db);

    QList<Dataset *> m_datasets;
    std::unique_ptr<ListRules> m_listRules;
    std::vector<std::unique_ptr<DataModuleRuleSet>> m_ruleSets;
    Launcher m_launcher;
    Connector m_connector;
    QStringList m_arguments;
    bool m_phoneListCreated = false;
    bool m_ownsConnection = false;
};

// The program's data module; the main routine creates it, tests set their own.
extern DataModule *DM;

// The program's connection name of IBCConnection1.
inline constexpr char MainConnectionName[] = "IBCConnection1";

// The name of the administration program started when there is no user.
inline constexpr char AdminProgramName[] = "ZQXAdmin";

} // namespace zqx
