/*
 * Builds the forms program's data layer on one named database connection: the constructor gives
 * each dataset its SQL, update table and key source, and wireEvents hooks them together so that
 * opening or scrolling the households dataset reloads that household's saved forms. startUp runs
 * once before any service. It fills the launch values (AccountKey, PolicyKey, PolicyTable,
 * UserCode), which later queries read, and it sets LaunchedFromMain, which BuildHouseholdFieldList
 * needs before it will look up a policy number. qTemp and qTemp1 are shared scratch datasets: each
 * user closes one, sets its SQL and parameters, opens it, reads it and closes it again, so no
 * result survives between calls.
 */
#include "FormsDataModule.h"

#include "CompanionConnection.h"
#include "FormListUpdater.h"
#include "FormsText.h"

#include "core/app/AppPaths.h"
#include "core/app/AuditLog.h"
#include "core/db/DatabaseConnection.h"
#include "documents/DocumentStore.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/db/ScopedTransaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>

namespace zqx::forms {

namespace {

// The per-user registry section that readOption reads and LoadFormFonts writes back to.
const QString RunTimeOptions = QStringLiteral("Run-Time Options");

// Returns the value only when the registry gives back a string; a missing value or one of another
// type comes back empty, which callers treat as unset.
QString readOption(const QString &name)
{
    QVariant value;
    GetRegistryData(rrUser, RunTimeOptions, name, value);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool isTextField(const DatasetField &field)
{
    return field.kind() == DatasetField::Kind::String || field.kind() == DatasetField::Kind::Memo;
}

// Text read back from saved forms is shown without control characters.
void sanitizeTextFields(Dataset &dataset)
{
    // Only string and memo fields get the hook, and assigning it replaces any getText the field
    // already had.
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        DatasetField &field = dataset.field(i);
        if (!isTextField(field))
            continue;
        // CR and LF survive but tabs and other control characters are dropped, so "A\tB\r\n" shows
        // as "AB\r\n".
        field.events().getText = [](DatasetField &, QString &text, bool) {
            text = StripControlCharsDM(text, true, false);
        };
    }
}

} // namespace

// Only these exact, case-sensitive names are ever joined into SQL as a table name
// (BuildHouseholdFieldList), so "deta" or any other text is refused.
bool isPolicyTable(const QString &table)
{
    static const QStringList tables = {"DETA", "DETB",    "DETC",      "DETEQ", "DETF", "DETFLD",
                                       "DETHLTH", "DETINVEST", "DETL", "DETS", "DETU", "DETW"};
    return tables.contains(table);
}

QString notLaunchedFromMainText()
{
    return QStringLiteral("Must be launched by ZQX Orvello 3.");
}

// Every dataset shares the one named connection, and nothing is opened here; qTemp and qTemp1 get
// no SQL because each user sets it just before opening.
FormsDataModule::FormsDataModule(const QString &connectionName, QObject *parent)
    : QObject(parent)
    , IBCqFormNames(connectionName)
    , IBCtForms(connectionName)
    , IBCqUsedForms(connectionName)
    , IBCqFormDataField(connectionName)
    , IBCqFieldMapping(connectionName)
    , IBCqDelFieldMap(connectionName)
    , IBCtHouseholds(connectionName)
    , qAgentInfo(connectionName)
    , qProducers(connectionName)
    , qClaims(connectionName)
    , qActivityLog(connectionName)
    , qZQXIMG(connectionName)
    , qTemp(connectionName)
    , qTemp1(connectionName)
    , m_connection(connectionName)
{
    IBCqFormNames.setObjectName(QStringLiteral("IBCqFormNames"));
    // No SQL yet: ReopenFormList builds it from ShowAllForms and opens the list.
    IBCqFormNames.setUpdatingTable(QStringLiteral("ACORD_FORM_LIST"));

    IBCtForms.setObjectName(QStringLiteral("IBCtForms"));
    IBCtForms.setSql(QStringLiteral("SELECT * FROM ACORD_FORMS WHERE PK_ID = :PK_ID"));
    IBCtForms.setUpdatingTable(QStringLiteral("ACORD_FORMS"));
    // AddSavedFormHeader reads PK_ID right after post, and that relies on this generator having
    // filled it.
    IBCtForms.setKeyGenerator(QStringLiteral("GEN_ACORD_FORMS_ID"));

    IBCqUsedForms.setObjectName(QStringLiteral("IBCqUsedForms"));
    // The CASE turns a policy-table code into a short label (DETA becomes Auto) and passes any
    // other code through unchanged; RefreshSavedForms supplies ClientID, and the newest forms come
    // first.
    IBCqUsedForms.setSql(QStringLiteral(
        "SELECT PK_ID, FORM_FILENAME, FORM_DATE, FORM_SERIALNUMBER, FORM_VERSION, FORM_TITLE, FORM_NAME, "
        "FORM_NUMBER, SORT_NUMBER, TIME_CREATED, ZQX_CLIENT_ID, ZQX_CLIENT_POLICY_NUMBER, ZQX_POLICY_TYPE, "
        "ZQX_POLICY_ID, CASE ZQX_POLICY_TYPE WHEN 'DETA' THEN 'Auto' WHEN 'DETB' THEN 'Boat' "
        "WHEN 'DETC' THEN 'Commrcl' WHEN 'DETEQ' THEN 'E-quake' WHEN 'DETF' THEN 'Fire' "
        "WHEN 'DETFLD' THEN 'Flood' WHEN 'DETHLTH' THEN 'Health' WHEN 'DETL' THEN 'Life' "
        "WHEN 'DETINVEST' THEN 'Finance' WHEN 'DETS' THEN 'Surplus' WHEN 'DETW' THEN 'Wrk Cmp' "
        "WHEN 'DETU' THEN 'Umbrella' ELSE ZQX_POLICY_TYPE END AS LOB "
        "FROM ACORD_FORMS WHERE ZQX_CLIENT_ID = :ClientID ORDER BY TIME_CREATED DESC"));
    IBCqUsedForms.setUpdatingTable(QStringLiteral("ACORD_FORMS"));
    IBCqUsedForms.setKeyGenerator(QStringLiteral("GEN_ACORD_FORMS_ID"));

    IBCqFormDataField.setObjectName(QStringLiteral("IBCqFormDataField"));
    IBCqFormDataField.setSql(QStringLiteral("SELECT STR_VALUE, BOOLEAN_VALUE FROM ACORD_DATA "
                                            "WHERE FK_ID = :FormID AND D_ACORD_FORM_FIELD_NAME = :FieldName"));
    IBCqFormDataField.setReadOnly(true);

    IBCqFieldMapping.setObjectName(QStringLiteral("IBCqFieldMapping"));
    IBCqFieldMapping.setSql(QStringLiteral("SELECT ZQX_TABLE_NAME, ZQX_FIELD_NAME, PREVENT_EDIT FROM ACORD_ZQX_MAP "
                                           "WHERE FK_ACORD_FORM_TABLE = :FormListID "
                                           "AND FK_ACORD_FORM_FIELD = :FieldName"));
    IBCqFieldMapping.setReadOnly(true);

    IBCqDelFieldMap.setObjectName(QStringLiteral("IBCqDelFieldMap"));
    // This statement is run with execute, never opened; DeleteFieldMapping sets both parameters on
    // each call.
    IBCqDelFieldMap.setSql(QStringLiteral("DELETE FROM ACORD_ZQX_MAP WHERE FK_ACORD_FORM_TABLE = :FormTableID "
                                          "AND FK_ACORD_FORM_FIELD = :FormFieldName"));

    IBCtHouseholds.setObjectName(QStringLiteral("IBCtHouseholds"));
    IBCtHouseholds.setSql(QStringLiteral("Select * from Household Order by LastName, FirstName"));
    IBCtHouseholds.setUpdatingTable(QStringLiteral("HOUSEHOLD"));
    IBCtHouseholds.setKeyGenerator(QStringLiteral("GEN_HOUSEHOLD_ID"));
    // FullName is not a table column: onCalcFields (wireEvents) fills it for each row from the
    // three name parts.
    IBCtHouseholds.addCalculatedField(QStringLiteral("FullName"), DatasetField::Kind::String, 150);

    qAgentInfo.setObjectName(QStringLiteral("qAgentInfo"));
    qAgentInfo.setSql(QStringLiteral("SELECT * FROM CONFIG"));

    qProducers.setObjectName(QStringLiteral("qProducers"));
    qProducers.setSql(QStringLiteral("SELECT * FROM PRODUCERS"));
    qProducers.setUpdatingTable(QStringLiteral("PRODUCERS"));
    // Keys come from the existing PK_PRODUCERS column instead of a generator, and beforePost
    // stamps BFORMS on every post.
    qProducers.setKeyField(QStringLiteral("PK_PRODUCERS"));

    qClaims.setObjectName(QStringLiteral("qClaims"));
    qClaims.setSql(QStringLiteral("Select * From ClaimRec"));
    qClaims.setUpdatingTable(QStringLiteral("CLAIMREC"));
    qClaims.setKeyGenerator(QStringLiteral("GEN_CLAIMREC_ID"));

    qActivityLog.setObjectName(QStringLiteral("qActivityLog"));
    qActivityLog.setSql(QStringLiteral("SELECT * FROM ACTIVITYLOG"));
    qActivityLog.setUpdatingTable(QStringLiteral("ACTIVITYLOG"));
    qActivityLog.setKeyGenerator(QStringLiteral("GEN_ACTIVITYLOG_ID"));

    qZQXIMG.setObjectName(QStringLiteral("qZQXIMG"));
    qZQXIMG.setSql(QStringLiteral("Select * From ZQXIMG"));
    qZQXIMG.setUpdatingTable(QStringLiteral("ZQXIMG"));
    qZQXIMG.setKeyGenerator(QStringLiteral("GEN_ZQXIMG_ID"));

    qTemp.setObjectName(QStringLiteral("qTemp"));
    qTemp1.setObjectName(QStringLiteral("qTemp1"));

    ConstructionTypes = ConstructionTypeList();
    // The hooks must be in place before any dataset opens, because the households afterOpen builds
    // the field list and loads saved forms.
    wireEvents();
}

FormsDataModule::~FormsDataModule()
{
    // Only files are removed and the folder itself stays; a path that is empty or not a directory
    // is left alone.
    if (!AcordTempFolder.isEmpty() && QFileInfo(AcordTempFolder).isDir())
        EmptyFolder(AcordTempFolder);
}

void FormsDataModule::wireEvents()
{
    // Opening the households first builds the field list, which may also set PolicyNumber, and
    // then loads the current household's saved forms; afterScroll keeps that list in step with the
    // row.
    IBCtHouseholds.events.afterOpen = [this](Dataset &) {
        BuildHouseholdFieldList();
        RefreshSavedForms();
    };
    IBCtHouseholds.events.afterScroll = [this](Dataset &) { RefreshSavedForms(); };
    IBCtHouseholds.events.onCalcFields = [](Dataset &d) {
        d.field(QStringLiteral("FullName"))
            .setAsString(HouseholdFullName(d.field(QStringLiteral("FIRSTNAME")).asString(),
                                           d.field(QStringLiteral("MIDDLENAME")).asString(),
                                           d.field(QStringLiteral("LASTNAME")).asString()));
    };
    // Only display text is reformatted, so editing still shows the stored ZIP unchanged.
    IBCtHouseholds.fieldEvents(QStringLiteral("ZIP")).getText = [](DatasetField &, QString &text, bool display) {
        if (display)
            text = ZipDisplayText(text);
    };
    // The hooks are installed on every open because the field objects can change with each open.
    IBCqUsedForms.events.afterOpen = [](Dataset &d) { sanitizeTextFields(d); };
    IBCqFormDataField.events.afterOpen = [](Dataset &d) { sanitizeTextFields(d); };
    // The form's values go before its header row; called from DeleteSavedForm, both deletes fall
    // inside one transaction. CR becomes a space and LF is dropped, so "A\r\nB" is logged as "A B"
    // on one line.
    IBCqUsedForms.events.beforeDelete = [this](Dataset &d) {
        QString name = d.field(QStringLiteral("FORM_NAME")).asString();
        Dataset values(m_connection);
        values.setSql(QStringLiteral("DELETE FROM ACORD_DATA WHERE FK_ID = :FK_ID"));
        values.setParam(QStringLiteral("FK_ID"), d.field(QStringLiteral("PK_ID")).asInteger());
        values.execute();
        name.replace(QLatin1Char('\r'), QLatin1Char(' ')).remove(QLatin1Char('\n'));
        LogUserHistory(m_connection, UserCode, QStringLiteral("Acord Form Deleted"),
                       name + QStringLiteral(" deleted from Saved Forms."), AccountKey.toLongLong());
    };
    qProducers.events.beforePost = [](Dataset &d) { d.field(QStringLiteral("BFORMS")).setAsString(QStringLiteral("Y")); };
}

// ---------------------------------------------------------------- start-up

void FormsDataModule::EmptyFolder(const QString &folder)
{
    const QDir dir(folder);
    // Hidden and system files are included, while subfolders are not touched; a file that can't be
    // removed gives its own warning and the loop goes on.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (!QFile::remove(entry.absoluteFilePath()))
            MyMessageDialog(QStringLiteral("A \"housekeeping\" task was not completed. Make sure the proper forms are "
                                           "used the next time you create an ACORD form."),
                            mtWarning, tcbOk, QStringLiteral("WARNING"));
    }
}

int FormsDataModule::WaitForProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // The child's output goes straight to this program's own stdout and stderr.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    // The loop ends when the process finishes, including after a crash, or when it fails to start;
    // other errors wait for finished.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    process.start(program, arguments);
    // When the start has already failed, -1 is returned without entering the loop.
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart)
        return -1;
    // A process that has already stopped skips the loop, which would otherwise wait for a signal
    // that has passed.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // A crash gives -1 whatever its code, and a normal exit returns the program's own code, such
    // as 0.
    if (process.error() == QProcess::FailedToStart || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

void FormsDataModule::GetLaunchMethod(const QStringList &arguments, const std::function<void()> &beep)
{
    // No arguments at all: nothing is set and LaunchedFromMain stays false, so startUp refuses the
    // launch without a beep.
    if (arguments.isEmpty())
        return;
    if (arguments.size() < 5) {
        if (beep)
            beep();
        return;
    }
    LaunchedFromMain = true;
    AccountKey = arguments.at(0);
    PolicyKey = arguments.at(1);
    SubRecordKey = arguments.at(2);
    PolicyTable = arguments.at(3);
    UserCode = arguments.at(4);
    // QStringList::value gives an empty string when there is no seventh argument, so LenderKey is
    // then empty.
    LenderKey = arguments.value(6);
}

void FormsDataModule::LoadFormFonts(const QStringList &installedFamilies)
{
    AcordFontName = readOption(QStringLiteral("ACORD Font Name"));
    AcordFontSize = readOption(QStringLiteral("ACORD Font Size"));
    // A font is chosen and the size set to 10 only when no name is stored (blank or spaces); a
    // stored name keeps whatever size was stored.
    if (AcordFontName.trimmed().isEmpty()) {
        AcordFontName = ChooseFormFont(installedFamilies);
        AcordFontSize = QStringLiteral("10");
        try {
            SetRegistryData(rrUser, RunTimeOptions, QStringLiteral("ACORD Font Name"), AcordFontName, rdString);
            SetRegistryData(rrUser, RunTimeOptions, QStringLiteral("ACORD Font Size"), AcordFontSize, rdString);
        } catch (const std::exception &) {
            // Settings that cannot be written only cost the choice next time.
        }
    }
}

void FormsDataModule::LoadAgencyProfile()
{
    Agency = zqx::LoadAgencyProfile(qAgentInfo);
    // CSZ puts two spaces before the ZIP, so "Ames", "IA", "50010" gives "Ames, IA  50010".
    Agency.FullName = AgencyContactFullName(Agency.FirstName, Agency.MiddleName, Agency.LastName);
    Agency.CSZ = Agency.City + QStringLiteral(", ") + Agency.State + QStringLiteral("  ") + Agency.Zip;
}

bool FormsDataModule::startUp(const QStringList &arguments, const Platform &platform)
{
    // A folder of this user's own: another user of the computer never shares it.
    QString tempRoot = platform.tempRoot.isEmpty() ? paths::userDataDir() : platform.tempRoot;
    // A trailing slash is added so that a root such as ".../tmp" becomes ".../tmp/ACORD_Forms/".
    if (!tempRoot.endsWith(QLatin1Char('/')))
        tempRoot += QLatin1Char('/');
    AcordTempFolder = tempRoot + QStringLiteral("ACORD_Forms/");
    // Leftover files from an earlier run are cleared; the folder is not created here.
    if (QFileInfo(AcordTempFolder).isDir())
        EmptyFolder(AcordTempFolder);

    ShowAllForms = false;
    SupplementStart = 4;
    VehicleCount = 0;
    DriverCount = 0;

    // false: the handle is fetched without opening it, and ConnectCompanion works on it.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // An alias is passed only with five or more arguments, and value(7) is empty when there is no
    // eighth argument.
    const std::optional<QString> alias =
        arguments.size() > 4 ? std::optional<QString>(arguments.value(7)) : std::nullopt;
    const CompanionConnectionInfo info = ConnectCompanion(db, alias);
    ProgramDir = info.programDir;
    DBHost = info.host;
    DBPort = info.port;
    DBAlias = info.alias;
    // Host, port, alias and program folder are copied even when connecting failed, but DataPath
    // only after success.
    if (!info.errorText.isEmpty()) {
        MyMessageDialog(info.errorText, mtError, tcbOk, QStringLiteral("ERROR"));
        return false;
    }
    DataPath = info.dataPath;

    // Only the exact value "1" turns cloud mode on.
    CloudMode = qEnvironmentVariable("ZQXCloud") == QLatin1String("1");
    QVariant mounted;
    GetRegistryData(rrUser, QString::fromLatin1(DocManFolderSettingSection),
                    QString::fromLatin1(DocManFolderSettingName), mounted);
    // A mounted-folder setting that is missing gives an empty string to DocManPathFor.
    DocManFolder = DocManPathFor(DataPath, DBHost, CloudMode, mounted.toString());

    AcordContact = readOption(QStringLiteral("ACORD Contact"));
    // The mailer is used only when the option is exactly "ZQX"; HideDocManWarning is kept
    // upper-cased so later comparisons ignore case.
    UseCompanionMailer = readOption(QStringLiteral("Email Sender")) == QLatin1String("ZQX");
    HideDocManWarning = readOption(QStringLiteral("HideDocManWarning")).toUpper();

    // With no font list from the platform, a font that has to be chosen falls back to Arial.
    LoadFormFonts(platform.installedFonts ? platform.installedFonts() : QStringList());
    try {
        LoadAgencyProfile();
    } catch (const std::exception &e) {
        MyMessageDialog(QString::fromUtf8(e.what()), mtError, tcbOk, QStringLiteral("ERROR"));
        return false;
    }
    // The command line is read only after the profile loads, so a profile error ends start-up
    // first.
    GetLaunchMethod(arguments, platform.beep);
    ConstructionTypes = ConstructionTypeList();

    // Any launch with fewer than five arguments, none included, stops here.
    if (!LaunchedFromMain) {
        MyMessageDialog(notLaunchedFromMainText(), mtError, tcbOk, QStringLiteral("ERROR"));
        return false;
    }

    // The forms-list update runs on the database this program uses, and
    // deletes the list file itself once its merge is complete.
    if (!CloudMode && QFileInfo::exists(ProgramDir + QLatin1String(FormListFileName))) {
        WaitForProgram(ProgramDir + QStringLiteral("Quillet"), {QStringLiteral("ZQXAcord"), DBAlias});
        QCoreApplication::processEvents();
    }
    return true;
}

// ---------------------------------------------------------------- services

void FormsDataModule::ReopenFormList()
{
    IBCqFormNames.close();
    // Only rows with FORM_EXISTS = 'Y' are ever listed; unless ShowAllForms is set, they must also
    // be selected.
    QString sql = QStringLiteral("SELECT * FROM ACORD_FORM_LIST WHERE FORM_EXISTS = 'Y'");
    if (!ShowAllForms)
        sql += QStringLiteral(" AND FORM_SELECTED = 'Y'");
    // The rows are kept in the order of their (text) keys.
    sql += QStringLiteral(" ORDER BY PK_ID");
    IBCqFormNames.setSql(sql);
    IBCqFormNames.setKeyField(QStringLiteral("PK_ID"));
    IBCqFormNames.open();
}

void FormsDataModule::SetShowAllForms(bool show)
{
    // An unchanged setting does not reopen the list.
    if (show == ShowAllForms)
        return;
    ShowAllForms = show;
    ReopenFormList();
}

bool FormsDataModule::GetLenderAddress(const QString &lenderKey, LenderAddress &address)
{
    // A blank key returns false and leaves the address untouched.
    if (lenderKey.trimmed().isEmpty())
        return false;
    qTemp.close();
    qTemp.setSql(QStringLiteral("SELECT LIENHOLDER, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4 FROM LOOKUPLIENHOLDER "
                                "WHERE PK_ID = :PK_ID"));
    bool ok = false;
    const qint64 key = lenderKey.trimmed().toLongLong(&ok);
    // A key that is not a number is sent as -1 instead of as text.
    qTemp.setParam(QStringLiteral("PK_ID"), ok ? QVariant(key) : QVariant(-1));
    qTemp.open();
    if (qTemp.isEmpty()) {
        qTemp.close();
        address.line1 = QStringLiteral("Unknown");
        address.line2.clear();
        address.line3.clear();
        address.line4.clear();
        return false;
    }
    address.name = qTemp.field(QStringLiteral("LIENHOLDER")).asString();
    address.line1 = qTemp.field(QStringLiteral("ADDRESS1")).asString();
    address.line2 = qTemp.field(QStringLiteral("ADDRESS2")).asString();
    address.line3 = qTemp.field(QStringLiteral("ADDRESS3")).asString();
    // Only the fourth line is trimmed.
    address.line4 = qTemp.field(QStringLiteral("ADDRESS4")).asString().trimmed();
    qTemp.close();
    return true;
}

void FormsDataModule::DescribeFieldMapping(const QString &formListId, const QString &fieldName, QString &text,
                                           bool &found)
{
    IBCqFieldMapping.close();
    IBCqFieldMapping.setParam(QStringLiteral("FormListID"), formListId);
    IBCqFieldMapping.setParam(QStringLiteral("FieldName"), fieldName);
    IBCqFieldMapping.open();
    text = formListId + QLatin1Char('.') + fieldName + QStringLiteral(" -> ");
    found = !IBCqFieldMapping.isEmpty();
    if (found)
        text += IBCqFieldMapping.field(QStringLiteral("ZQX_TABLE_NAME")).asString() + QLatin1Char('.')
            + IBCqFieldMapping.field(QStringLiteral("ZQX_FIELD_NAME")).asString();
    else
        text += QStringLiteral("<none>");
    IBCqFieldMapping.close();
}

void FormsDataModule::DeleteFieldMapping(const QString &formTableId, const QString &fieldName)
{
    // Nothing reports how many rows were deleted; a missing mapping passes silently.
    IBCqDelFieldMap.setParam(QStringLiteral("FormTableID"), formTableId);
    IBCqDelFieldMap.setParam(QStringLiteral("FormFieldName"), fieldName);
    IBCqDelFieldMap.execute();
}

qint64 FormsDataModule::AddSavedFormHeader(const FormHeaderInfo &header)
{
    try {
        IBCtForms.close();
        // The key -1 opens the set meant to hold no existing row, which append then adds to.
        IBCtForms.setParam(QStringLiteral("PK_ID"), -1);
        IBCtForms.open();
        IBCtForms.append();
        IBCtForms.field(QStringLiteral("FORM_FILENAME")).setAsString(header.fileName);
        // An invalid date leaves FORM_DATE unset instead of writing a null date.
        if (header.formDate.isValid())
            IBCtForms.field(QStringLiteral("FORM_DATE")).setAsDate(header.formDate);
        IBCtForms.field(QStringLiteral("FORM_SERIALNUMBER")).setAsString(header.serialNumber);
        IBCtForms.field(QStringLiteral("FORM_VERSION")).setAsString(header.version);
        IBCtForms.field(QStringLiteral("FORM_TITLE")).setAsString(header.title);
        IBCtForms.field(QStringLiteral("FORM_NAME")).setAsString(header.formName);
        IBCtForms.field(QStringLiteral("FORM_NUMBER")).setAsString(header.formNumber);
        IBCtForms.field(QStringLiteral("SORT_NUMBER")).setAsString(header.sortNumber);
        IBCtForms.field(QStringLiteral("TIME_CREATED")).setAsDateTime(QDateTime::currentDateTime());
        // The client id is written only when a household is current; otherwise the column is left
        // unset.
        if (IBCtHouseholds.isActive() && !IBCtHouseholds.isEmpty())
            IBCtForms.field(QStringLiteral("ZQX_CLIENT_ID"))
                .setAsInteger(IBCtHouseholds.field(QStringLiteral("PK_ID")).asInteger());
        // A header value wins, and an empty one falls back to the launch value (PolicyNumber,
        // PolicyTable).
        IBCtForms.field(QStringLiteral("ZQX_CLIENT_POLICY_NUMBER"))
            .setAsString(header.policyNumber.isEmpty() ? PolicyNumber : header.policyNumber);
        IBCtForms.field(QStringLiteral("ZQX_POLICY_TYPE"))
            .setAsString(header.policyType.isEmpty() ? PolicyTable : header.policyType);
        // Without a policy id the column stays empty: a made-up number could
        // name another policy.
        if (header.policyId != 0)
            IBCtForms.field(QStringLiteral("ZQX_POLICY_ID")).setAsInteger(header.policyId);
        IBCtForms.post();
        const qint64 id = IBCtForms.field(QStringLiteral("PK_ID")).asInteger();
        IBCtForms.close();
        return id;
    } catch (const std::exception &e) {
        if (IBCtForms.isActive())
            IBCtForms.cancel();
        MyMessageDialog(QString::fromUtf8(e.what()), mtWarning, tcbOk, QCoreApplication::applicationName());
        return 0;
    }
}

void FormsDataModule::RefreshSavedForms()
{
    IBCqUsedForms.close();
    // With no current household, ClientID -1 is sent and the saved-forms list comes back empty.
    const qint64 client =
        IBCtHouseholds.isActive() && !IBCtHouseholds.isEmpty() ? IBCtHouseholds.field(QStringLiteral("PK_ID")).asInteger() : -1;
    IBCqUsedForms.setParam(QStringLiteral("ClientID"), client);
    IBCqUsedForms.open();
}

void FormsDataModule::BuildHouseholdFieldList()
{
    // Each entry becomes "NAME=Label", such as "ZIP=ZIP", and only fields the dataset has are
    // listed; FullName always matches because the constructor adds it.
    static const char *const fields[][2] = {
        {"TITLE", "Title"},         {"SALUTATION", "Salutation"}, {"ENTITYNAME", "Entity Name"},
        {"FIRSTNAME", "First Name"}, {"MIDDLENAME", "Middle Name"}, {"LASTNAME", "Last Name"},
        {"FullName", "Full Name"},   {"ADDRESS1", "Address 1"},   {"ADDRESS2", "Address 2"},
        {"CITY", "City"},            {"STATE", "State"},          {"ZIP", "ZIP"},
        {"AREACODE", "Area Code"},   {"PHONE", "Phone 1"},        {"OTHERPHONE", "Phone 2"},
        {"HH_EMAIL", "Email"},       {"HH_LANGUAGE", "Language"}, {"HH_MEMO", "Memo"},
    };
    HouseholdFieldList.clear();
    for (const auto &f : fields)
        if (IBCtHouseholds.findField(QLatin1String(f[0])))
            HouseholdFieldList << QLatin1String(f[0]) + QLatin1Char('=') + QLatin1String(f[1]);

    // The policy number is looked up only for a launch from the main program whose table passes
    // isPolicyTable.
    if (!LaunchedFromMain || !isPolicyTable(PolicyTable))
        return;
    // The table name comes from the fixed list above; the key is a parameter.
    qTemp1.close();
    qTemp1.setSql(QStringLiteral("SELECT POLNUM FROM ") + PolicyTable + QStringLiteral(" WHERE PK_ID = :PK_ID"));
    bool ok = false;
    const qint64 key = PolicyKey.trimmed().toLongLong(&ok);
    qTemp1.setParam(QStringLiteral("PK_ID"), ok ? QVariant(key) : QVariant(-1));
    qTemp1.open();
    // When no policy row matches, PolicyNumber keeps its earlier value.
    if (!qTemp1.isEmpty())
        PolicyNumber = qTemp1.field(QStringLiteral("POLNUM")).asString();
    qTemp1.close();
}

void FormsDataModule::DeleteSavedForm()
{
    // The values and their header go together or not at all: a failure
    // leaves the saved form whole.
    ScopedTransaction transaction(m_connection);
    // deleteRecord runs the beforeDelete handler, so both the value rows and the header row fall
    // inside this transaction.
    IBCqUsedForms.deleteRecord();
    transaction.commit();
}

QString FormsDataModule::ApplyInsuredSource(const QString &formNumber)
{
    bool ok = false;
    const qint64 account = AccountKey.trimmed().toLongLong(&ok);
    const QVariant accountKey = ok ? QVariant(account) : QVariant(-1);
    // Gives the PK_ID of the query's one row, or 0 when there is none, so 0 means not found.
    auto newestForm = [this](const QString &sql, const QVariantMap &params) -> qint64 {
        qTemp.close();
        qTemp.setSql(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            qTemp.setParam(it.key(), it.value());
        qTemp.open();
        const qint64 id = qTemp.isEmpty() ? 0 : qTemp.field(QStringLiteral("PK_ID")).asInteger();
        qTemp.close();
        return id;
    };

    // Only this account's own forms: a policy number alone could name
    // another client's form, and an empty one would match any.
    qint64 found = 0;
    QString message;
    if (!PolicyNumber.trimmed().isEmpty()) {
        found = newestForm(QStringLiteral("SELECT FIRST 1 PK_ID FROM ACORD_FORMS "
                                          "WHERE ZQX_CLIENT_POLICY_NUMBER = :POLNUM AND ZQX_CLIENT_ID = :ACCOUNT "
                                          "ORDER BY PK_ID DESC"),
                           {{QStringLiteral("POLNUM"), PolicyNumber}, {QStringLiteral("ACCOUNT"), accountKey}});
        if (found)
            message = QStringLiteral("Insured acquired from prior form for this policy.");
    }
    // A match on the form number replaces a policy match: if the policy query finds form 40 and
    // this one finds form 35, form 35 is used with the form-number message.
    const qint64 sameForm = newestForm(QStringLiteral("SELECT FIRST 1 PK_ID FROM ACORD_FORMS "
                                                      "WHERE FORM_NUMBER = :FORMNUMBER AND ZQX_CLIENT_ID = :ACCOUNT "
                                                      "ORDER BY PK_ID DESC"),
                                       {{QStringLiteral("FORMNUMBER"), formNumber},
                                        {QStringLiteral("ACCOUNT"), accountKey}});
    if (sameForm) {
        found = sameForm;
        message = QStringLiteral("Insured name acquired from prior form ") + formNumber + QStringLiteral(".");
    }
    if (!found) {
        found = newestForm(QStringLiteral("SELECT FIRST 1 PK_ID FROM ACORD_FORMS WHERE ZQX_CLIENT_ID = :ACCOUNT "
                                          "ORDER BY PK_ID DESC"),
                           {{QStringLiteral("ACCOUNT"), accountKey}});
        if (found)
            message = QStringLiteral("Insured acquired from prior form for another policy.");
    }
    // With no saved form for the account, the insured fields are left untouched.
    if (!found)
        return QStringLiteral("Insured acquired from Account info.");

    struct Target
    {
        QString *value;
        const char *field;
    };
    const Target targets[] = {
        {&InsuredName, "NmdInsdFullNm"},           {&InsuredAddress1, "NmdInsdMailAddrLn1"},
        {&InsuredAddress2, "NmdInsdMailAddrLn2"},  {&InsuredCity, "NmdInsdMailAddrCityNm"},
        {&InsuredState, "NmdInsdMailAddrStOrProvCd"}, {&InsuredZip, "NmdInsdMailAddrPostCd"},
    };
    // Every target is cleared first, so a field missing from the chosen form ends up empty instead
    // of keeping the previous form's value.
    for (const Target &t : targets)
        t.value->clear();
    qTemp.close();
    qTemp.setSql(QStringLiteral("SELECT D_ACORD_FORM_FIELD_NAME, STR_VALUE FROM ACORD_DATA WHERE FK_ID = :FORM_ID "
                                "ORDER BY PK_ID"));
    qTemp.setParam(QStringLiteral("FORM_ID"), found);
    qTemp.open();
    // Rows in key order: the newest row of a field wins.
    for (qTemp.first(); !qTemp.eof(); qTemp.next()) {
        const QString name = qTemp.field(QStringLiteral("D_ACORD_FORM_FIELD_NAME")).asString();
        for (const Target &t : targets) {
            const QString base = QLatin1String(t.field);
            // Only the base name plus "A" or "AA" matches, for example "NmdInsdFullNmA"; any other
            // suffix is ignored.
            if (name == base + QStringLiteral("A") || name == base + QStringLiteral("AA"))
                *t.value = qTemp.field(QStringLiteral("STR_VALUE")).asString();
        }
    }
    qTemp.close();
    return message;
}

} // namespace zqx::forms
