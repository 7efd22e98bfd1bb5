#pragma once
#include "HandOffFiles.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>

// Marketing campaigns: a named mailing to a list of accounts, its letters,
// their merge data and labels, and the activity-log entries for a mailed
// letter. Names are stored as typed; every value is a bound parameter.
namespace zqx::correspondence {

struct CampaignTarget
{
    qint64 key = 0;
    QVariant accountKey; // FK_ID_FOR_HOUSEHOLD; may be null
    QString lastName, firstName, middleName, entityName, salutation, address1, address2, city, state, zip,
        areaCode, phone, title, producer;
};

struct CampaignRow
{
    qint64 key = 0;
    QString name, description, results;
};

struct CampaignLetter
{
    qint64 key = 0;
    QDate mailingDate;
    QString text;
    bool done = false;
};

class Campaigns
{
public:
    explicit Campaigns(QString connectionName);

    // A new campaign created now; its key.
    qint64 addCampaign(const QString &name, const QString &description, const QDateTime &now);
    // A new letter with the placeholder text; its key.
    qint64 addLetter(qint64 campaign, const QDate &mailingDate);
    // Appends a target with the values as given (trimmed); its key.
    qint64 addTarget(qint64 campaign, const CampaignTarget &target);
    // Appends one target per account key, from the account's row.
    int addAccounts(qint64 campaign, const QList<qint64> &accountKeys);
    QList<CampaignTarget> targets(qint64 campaign) const;

    // Writes one activity-log row per target in one transaction: all of them,
    // or none when one fails (the error is thrown). The number written.
    int logLetter(qint64 campaign, const QString &event, const QString &note, const QString &userName,
                  const QDateTime &now);

    QList<CampaignRow> campaigns() const;
    void updateCampaign(const CampaignRow &row);
    // The campaign with its letters and targets, in one transaction.
    void deleteCampaign(qint64 campaign);
    QList<CampaignLetter> letters(qint64 campaign) const;
    void saveLetter(const CampaignLetter &letter);
    void deleteLetter(qint64 letter);
    void deleteTarget(qint64 target);
    // The accounts the picker offers (status A, I or P), by name.
    QList<QVariantList> pickableAccounts() const;

private:
    QString m_connection;
};

inline constexpr char NewCampaignLetterText[] = "Replace this text with the body of the letter only.";

// "Letter mailed March 5, 2026.\r\nTopic: ..."
QString campaignLogNote(const QDate &mailingDate, const QString &description);

// The merge data of the targets, in list order.
QList<MergeRecipient> campaignMergeRecipients(const QList<CampaignTarget> &targets);

// The label lines of each target: entity, "First Last", address 1 and 2,
// "City, ST ZIP"; squeezed up, nothing printed twice.
QList<std::array<QString, 6>> campaignLabelBlocks(const QList<CampaignTarget> &targets);

} // namespace zqx::correspondence
