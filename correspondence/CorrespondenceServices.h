#pragma once
#include "core/app/Money.h"
#include "core/app/FeatureNotAvailable.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

namespace zqx {

// A query result to show in the query grid: the SQL (run on the data
// module's qPredefined1), the title, optionally one column per result field
// (field name and caption) and the caption of the print button.
struct QueryGridRequest
{
    struct Column
    {
        QString fieldName;
        QString caption;
    };
    QString sql;
    QString caption;
    QList<Column> columns; // empty: the grid's own columns
    QString printCaption;  // "Print" or a report's name
    int width = 0;         // 0: the grid's own
};

// The desktop-mail appointment, as the main window prefills it.
struct AppointmentRequest
{
    QDate date;
    QTime time;
    QString with;
};

// The canned letters of the letters library.
enum class CannedLetter {
    AskForReview,
    MonthlyAccountLapsAlert,
    TIMEFLIES,
    MonthlyPayReinstate,
    LapseReinstate,
    BCONotified,
    CanRequest,
    NewDecPage,
    NewPolicy,
    IssuedWrong,
    REFERRAL,
    WelcomeNewClient,
    WelcomeTransfer,
    Auto_MissingInfo,
    ConfirmPreferedOK,
    FirePolCover,
    PhysicalExam,
    CommercialAuditRequired,
    CommercialAuditQuestionnaire,
    BoatInspection,
};

// The arguments of the letters; each letter reads the ones it takes.
struct LetterArguments
{
    QDate dueDate;
    QDate cancellationDate;
    Money amount;
    QStringList policies;  // the chosen policies
    QString mailer;        // "AGENT" or "COMPANY"
    QString risks;
    bool vehicleConcerned = false;
    QString firstName;
    QString policyNumber;
    // The lapse and amount texts as the user gave them, for the letters that
    // quote them as typed ("on the expiration date" when no date was given).
    QString dueText;
    QString cancellationText;
    QString amountText;
};

// What the account, shell and core need of correspondence, queries and
// reports. That subsystem derives from this class and registers its object
// with setCorrespondenceServices(); until then these defaults answer.
//
// The defaults of the commands tell the user the feature is not available
// and return ServiceResult::NotAvailable. The shared query grid needs no
// creating while there is none, and there is no hidden grid to restore: those
// two succeed silently.
class CorrespondenceServices
{
public:
    CorrespondenceServices() = default;
    CorrespondenceServices(const CorrespondenceServices &) = delete;
    CorrespondenceServices &operator=(const CorrespondenceServices &) = delete;
    virtual ~CorrespondenceServices();

    // The shared query grid, made once at start-up after the account screen.
    virtual bool createSharedQueryGrid();
    // RestoreHiddenQueryGrid: shows the hidden grid again, when there is one.
    virtual void RestoreHiddenQueryGrid();
    // A report's result in a grid of its own, shown modally.
    virtual ServiceResult showQueryResult(const QueryGridRequest &request);
    // OpenQueryIndex: runs a built-in query with its default parameters and
    // shows its result.
    virtual ServiceResult OpenQueryIndex(int queryId);

    virtual ServiceResult openCampaigns();
    virtual ServiceResult showAIAssistant();
    virtual ServiceResult showAppointment(const AppointmentRequest &request);
    // The address-label picker; on Done `labelType` is "5160" or "5161".
    virtual ServiceResult pickLabelType(QString &labelType);

    // Reports: "Activity Log", the account and user event histories, the
    // account review of an account.
    virtual ServiceResult printActivityLogReport();
    virtual ServiceResult showAccountEventHistory();
    virtual ServiceResult showUserEventHistory();
    virtual ServiceResult showAccountReview(qint64 accountKey);

    // SaveIt: writes the letter body Body.Txt.
    virtual ServiceResult SaveIt(const QStringList &lines);
    // Composes a canned letter for the current account into Body.Txt and
    // sets the activity-log note.
    virtual ServiceResult composeLetter(CannedLetter letter, const LetterArguments &arguments);
    // SetWPCommands: hands a letter to the word processor (kind 10: a letter
    // to the current member).
    virtual ServiceResult SetWPCommands(int kind);
};

// The registered services, or the defaults when none is registered. Not
// owned; pass nullptr to go back to the defaults.
CorrespondenceServices &correspondenceServices();
void setCorrespondenceServices(CorrespondenceServices *services);

} // namespace zqx
