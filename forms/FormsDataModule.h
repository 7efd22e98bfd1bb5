#pragma once
#include "core/data/Dataset.h"
#include "core/app/SessionState.h"
#include "forms/PrefillRecords.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The data module of the insurance-forms program: its connection, its
// datasets, the values given at launch and its service routines. Created once
// at program start (startUp), read by the dashboard, the form editor and the
// prefill.
namespace zqx::forms {

// The header of a saved form.
struct FormHeaderInfo
{
    qint64 formId = 0;
    QString fileName;
    QString serialNumber;
    QString version;
    QString title;
    QString formName;
    QDate formDate;
    QString formNumber;
    QString sortNumber;
    QString policyNumber;
    QString policyType;
    qint32 policyId = 0;
};

struct LenderAddress
{
    QString name;
    QString line1, line2, line3, line4;
};

class FormsDataModule : public QObject
{
    Q_OBJECT
public:
    explicit FormsDataModule(const QString &connectionName, QObject *parent = nullptr);
    ~FormsDataModule() override;

    // What the platform gives the start-up; tests replace them.
    struct Platform
    {
        std::function<void()> beep;                      // the error beep
        std::function<QStringList()> installedFonts;     // the screen's font families
        QString tempRoot;                                // parent of the forms' temporary folder
    };

    // The start-up, in order: the temporary folder emptied, the connection,
    // the document folder, the user's options, fonts, agency profile and the
    // command line, then the forms-list update. False when the program must
    // end (the reason has been shown).
    bool startUp(const QStringList &arguments, const Platform &platform);

    // Reads the command line: five or more arguments launch from the main
    // program; one to four beep.
    void GetLaunchMethod(const QStringList &arguments, const std::function<void()> &beep);

    // Deletes the files of a folder; one warning per file that stays.
    static void EmptyFolder(const QString &folder);

    // Runs a program with its arguments and waits for it while this program's
    // events are processed. The program's exit code, or -1 when it could not
    // be started or did not end normally.
    static int WaitForProgram(const QString &program, const QStringList &arguments);

    void LoadFormFonts(const QStringList &installedFamilies);
    void LoadAgencyProfile();

    // Services of the dashboard and the editor.
    void ReopenFormList();
    void SetShowAllForms(bool show);
    bool GetLenderAddress(const QString &lenderKey, LenderAddress &address);
    void DescribeFieldMapping(const QString &formListId, const QString &fieldName, QString &text, bool &found);
    void DeleteFieldMapping(const QString &formTableId, const QString &fieldName);
    qint64 AddSavedFormHeader(const FormHeaderInfo &header);
    void RefreshSavedForms();
    void BuildHouseholdFieldList();
    // Deletes the current saved form with its values, all or nothing.
    void DeleteSavedForm();

    // Where a new form's insured comes from: the newest saved form of this
    // account for the launched policy, else for the same form number, else any
    // of the account's saved forms; its insured name and address replace the
    // open-form context. Gives the message for the status bar.
    QString ApplyInsuredSource(const QString &formNumber);

    QString connectionName() const { return m_connection; }

    // Launch values and program values.
    bool LaunchedFromMain = false;
    QString AccountKey;
    QString PolicyKey;
    QString SubRecordKey;
    QString PolicyTable;
    QString UserCode;
    QString LenderKey;
    QString PolicyNumber;
    QString UserFullName;
    QString AcordContact;
    bool UseCompanionMailer = false;
    QString HideDocManWarning;
    bool CloudMode = false;
    QString DocManFolder;
    QString ProgramDir;
    QString DBHost;
    QString DBPort;
    QString DBAlias;
    QString DataPath;
    QString AcordTempFolder;
    QString AcordFontName;
    QString AcordFontSize;
    QStringList ConstructionTypes;
    int SupplementStart = 4;
    int SupplementPage = 0;
    int VehicleCount = 0;
    int DriverCount = 0;
    int LocationCount = 0;
    bool FieldNameMode = false;
    bool ShowAllForms = false;
    QStringList HouseholdFieldList;
    AgencyProfile Agency;
    // The launched policy as loaded for the prefill of a blank form.
    PolicyRecords Records;

    // The open form's context, set when the dashboard opens a form.
    QString SelectedFormNumber;
    bool SavedFormsTabActive = false;
    bool CertDateReminderOn = true;
    QString OpenFormName;
    QString OpenFormNumber;
    QString InsuredName;
    QString InsuredAddress1;
    QString InsuredAddress2;
    QString InsuredCity;
    QString InsuredState;
    QString InsuredZip;
    QString InsuredCounty;

    Dataset IBCqFormNames;
    Dataset IBCtForms;
    Dataset IBCqUsedForms;
    Dataset IBCqFormDataField;
    Dataset IBCqFieldMapping;
    Dataset IBCqDelFieldMap;
    Dataset IBCtHouseholds;
    Dataset qAgentInfo;
    Dataset qProducers;
    Dataset qClaims;
    Dataset qActivityLog;
    Dataset qZQXIMG;
    Dataset qTemp;
    Dataset qTemp1;

private:
    void wireEvents();
    QString m_connection;
};

// The policy tables whose names may be used as a table in a statement.
bool isPolicyTable(const QString &table);

// The message of a launch that did not come from the main program.
QString notLaunchedFromMainText();

} // namespace zqx::forms
