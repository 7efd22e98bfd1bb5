#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zqx {
class Dataset;
}

namespace zqx::accounts {

// The header fields of a stored message, as the "Email" tab keeps them.
struct EmailHeaders
{
    QString from;
    QString to;
    QString subject;
    QString date;
};

// One active policy of the policy summary, as the letters list them.
struct SummaryPolicy
{
    QString polNum;
    QString risk;
    QString lob;
};

// The account's e-mails without a window: reading and storing messages,
// the body of a letter e-mail, and the hand-off to the outside e-mail
// program ZQX_eMail.
class AccountEmailRules
{
public:
    // Starts a program with its arguments; 0 or an errno value.
    using ProgramStarter = std::function<int(const QString &program, const QStringList &arguments)>;

    static QString AccountSubject();      // "About your insurance"
    static QString MemberMailSubject();   // "About your Insurance"
    static QString NoAddressesText();
    static QString HelpText();

    // The header lines of a message: "From:", "To:", "Subject:" and "Date:"
    // (any case), read from the header block only (up to the first empty
    // line), folded lines joined and encoded words decoded; each value at most
    // 99 characters and trimmed; the first line of a header counts.
    static EmailHeaders ReadEmailHeaders(const QByteArray &message);
    // The text of a header with its RFC 2047 encoded words decoded.
    static QString DecodeHeaderWords(const QString &text);

    // Appends a row for the message to qEmailFiles (the current account's)
    // with its header fields and the whole message, and posts it. Throws
    // what the post throws; the row is then cancelled.
    static void StoreEmail(Dataset &emailFiles, const QByteArray &message);

    enum class ImportResult { Stored, NoAddresses };
    // Reads a saved message file and stores it when it names both a sender
    // and recipients. Throws std::runtime_error when the file cannot be
    // read; nothing is stored then.
    static ImportResult ImportEmailFile(Dataset &emailFiles, const QString &path);

    // The body of a letter e-mail: the salutation, ", " and two line breaks,
    // then the letter; every "&" reads "and" and every tab five blanks.
    static QString LetterEmailBody(const QString &salutation, const QString &letterText);

    // "Body.Txt" in the per-user data folder, where the letters and the
    // hand-off leave the message body.
    static QString BodyFilePath();
    // Its text; empty when there is none.
    static QString ReadBodyFile();

    // The outside e-mail program's four arguments: account key, recipients,
    // subject, attachment, each made safe as SafeParam makes it (an empty
    // value one blank, never a plain double quote or a line break).
    static QStringList ZQXeMailArguments(const QString &accountKey, const QString &recipients,
                                         const QString &subject, const QString &attachment);

    // Writes the body to Body.Txt (replacing it) and starts ZQX_eMail from
    // the program folder with the four arguments. `start` defaults to
    // starting the program as a companion. 0, or an errno value when the
    // body could not be written or the program not started.
    static int SendZQX_eMail(const QString &accountKey, const QString &recipients, const QString &body,
                             const QString &attachment, const QString &subject,
                             const ProgramStarter &start = {});

    // Writes a stored message into a new file ending in ".eml" (named "ZQX-"
    // and a unique part, owner only) in OpenedEmailFolder for the system's
    // viewer, and returns its path; empty when the file could not be made.
    // Files of earlier openings older than OpenedEmailLifetimeSeconds are
    // removed first.
    static QString WriteTemporaryEmail(const QByteArray &document);
    // The user's own folder (owner only) for opened e-mails.
    static QString OpenedEmailFolder();
    static constexpr int OpenedEmailLifetimeSeconds = 24 * 60 * 60;

    // The active policies (STAT "A") of the policy summary dataset, in its
    // order; the dataset's controls are disabled while it is read and its
    // row is kept.
    static QList<SummaryPolicy> ActivePolicies(Dataset &policySummary);
    // "Policy " + number + ": " + risk, per policy.
    static QStringList PolicyPickLines(const QList<SummaryPolicy> &policies);
    // Whether some risk names a vehicle ("VIN").
    static bool MentionsVehicle(const QList<SummaryPolicy> &policies);
    // Whether the account has a live auto / fire policy.
    static bool HasAutoPolicy(const QString &connection, qint64 accountKey);
    static bool HasFirePolicy(const QString &connection, qint64 accountKey);
    // The account's fire policies of the policy summary view (LOB "FIRE" or
    // "Fire"), in its order.
    static QList<SummaryPolicy> FirePolicies(const QString &connection, qint64 accountKey);
    // An amount as typed: trimmed and with a leading "$"; empty stays empty.
    static QString AmountDueText(const QString &typed);
};

} // namespace zqx::accounts
