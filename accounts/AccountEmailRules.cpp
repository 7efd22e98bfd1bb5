/*
 * Does the account e-mail work without a window. ReadEmailHeaders parses only a message's header
 * block and decodes its encoded words. StoreEmail and ImportEmailFile then write the message into
 * the e-mail dataset, and ImportEmailFile first checks that both addresses are present.
 * SendZQX_eMail writes the body to BodyFilePath before it starts ZQX_eMail, and ReadBodyFile reads
 * that same file back. The remaining functions read active policies from the summary dataset or
 * the database, open stored messages into an owner-only folder, and format amounts.
 */
#include "accounts/AccountEmailRules.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include "core/app/AppPaths.h"
#include "core/data/Dataset.h"
#include "core/app/ProcessHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <stdexcept>

namespace zqx::accounts {

namespace {

// The header's value: the trimmed line from just after the header name,
// at most 99 characters, trimmed again.
bool anyRow(const QString &connection, const QString &sql, qint64 accountKey)
{
    // Runs `sql` with :K bound to the account key and reports whether at least one row comes back;
    // a failed query throws std::runtime_error with the driver's text.
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.prepare(sql);
    q.bindValue(QStringLiteral(":K"), accountKey);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
    return q.next();
}

} // namespace

QString AccountEmailRules::AccountSubject()
{
    return QStringLiteral("About your insurance");
}

QString AccountEmailRules::MemberMailSubject()
{
    return QStringLiteral("About your Insurance");
}

QString AccountEmailRules::NoAddressesText()
{
    return QStringLiteral("This file appears to be the wrong format. There are no addresses in this file.");
}

QString AccountEmailRules::HelpText()
{
    return QStringLiteral(
        "Before you can import an email, you must first export it from your email program as an EML file. "
        "Most email programs are able to export emails as .EML files.\n\n"
        "Others email programs export into text files (.TXT). In many cases, they can be imported as long as "
        "they adhere to the eml standard. If your email program can only export into a text file, try to import "
        "that file. It might work.\n\n"
        "Note: when you export, remember the folder into which it was saved so you can find it when trying to "
        "import it.");
}

EmailHeaders AccountEmailRules::ReadEmailHeaders(const QByteArray &message)
{
    // Only the header block counts: it ends at the first empty line, so the
    // "From:" and "Date:" lines of a quoted reply in the body are not taken.
    // A line that starts with a blank continues the header before it.
    QStringList lines;
    // Each line is read as UTF-8, and a trailing carriage return is dropped so that CRLF and LF
    // messages parse alike.
    for (const QByteArray &raw : message.split('\n')) {
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty()) {
            // Blank lines before the first header are skipped, so only an empty line after some
            // header ends the block.
            if (lines.isEmpty())
                continue;
            break;
        }
        // A folded line is joined to the header before it with one blank; for example "Subject:
        // Hello" followed by " world" becomes "Subject: Hello world". A leading-blank line with
        // nothing before it is kept as its own line.
        if ((line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))) && !lines.isEmpty())
            lines.last() += QLatin1Char(' ') + line.trimmed();
        else
            lines << line;
    }
    EmailHeaders headers;
    bool from = false, subject = false, to = false, date = false;
    // The first occurrence of each header is the message's own.
    const auto take = [](const QString &line, qsizetype nameLength, bool &seen, QString &value) {
        if (seen)
            return;
        seen = true;
        // The value is decoded, cut to 99 characters and then trimmed; for example "From: a@b"
        // gives " a@b", then "a@b".
        value = DecodeHeaderWords(line.mid(nameLength)).left(99).trimmed();
    };
    for (const QString &line : std::as_const(lines)) {
        // Both strings come from the trimmed line, so the name lengths passed to take line up with
        // the matched prefix whatever the case.
        const QString upper = line.trimmed().toUpper();
        const QString trimmed = line.trimmed();
        if (upper.startsWith(QLatin1String("FROM:")))
            take(trimmed, 5, from, headers.from);
        else if (upper.startsWith(QLatin1String("SUBJECT:")))
            take(trimmed, 8, subject, headers.subject);
        else if (upper.startsWith(QLatin1String("TO:")))
            take(trimmed, 3, to, headers.to);
        else if (upper.startsWith(QLatin1String("DATE:")))
            take(trimmed, 5, date, headers.date);
    }
    return headers;
}

QString AccountEmailRules::DecodeHeaderWords(const QString &text)
{
    // RFC 2047 encoded words: =?charset?B?base64?= and =?charset?Q?text?=;
    // the blanks between two encoded words are not part of the text.
    static const QRegularExpression word(QStringLiteral("=\\?([^?]+)\\?([bBqQ])\\?([^?]*)\\?="));
    QString out;
    qsizetype at = 0;
    bool lastWasEncoded = false;
    // Each pass copies the plain text before the next encoded word and then appends that word's
    // decoded text.
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString between = text.mid(at, m.capturedStart() - at);
        if (!(lastWasEncoded && between.trimmed().isEmpty()))
            out += between;
        QByteArray bytes;
        // B means base64. Otherwise the Q form applies, where "_" is a blank and "=XX" is one hex
        // byte; a "=" with fewer than two characters after it is copied as is.
        if (m.captured(2).compare(QLatin1String("B"), Qt::CaseInsensitive) == 0) {
            bytes = QByteArray::fromBase64(m.captured(3).toLatin1());
        } else {
            const QByteArray q = m.captured(3).toLatin1();
            for (qsizetype i = 0; i < q.size(); ++i) {
                if (q.at(i) == '_')
                    bytes += ' ';
                else if (q.at(i) == '=' && i + 2 < q.size()) {
                    bytes += char(q.mid(i + 1, 2).toInt(nullptr, 16));
                    i += 2;
                } else
                    bytes += q.at(i);
            }
        }
        // Only the charset before any "*" is used, so "UTF-8*en" is read as UTF-8; an unknown
        // charset falls back to Latin-1. For example "=?UTF-8?Q?Caf=C3=A9_au?=" gives "Café au".
        QStringDecoder decoder(m.captured(1).section(QLatin1Char('*'), 0, 0).toLatin1().constData());
        out += decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
        at = m.capturedEnd();
        lastWasEncoded = true;
    }
    // The text after the last encoded word is kept; text with no encoded words comes back
    // unchanged.
    out += text.mid(at);
    return out;
}

void AccountEmailRules::StoreEmail(Dataset &emailFiles, const QByteArray &message)
{
    const EmailHeaders headers = ReadEmailHeaders(message);
    // A closed dataset is opened first, so callers need not open it.
    if (!emailFiles.isActive())
        emailFiles.open();
    emailFiles.append();
    try {
        emailFiles.field(QStringLiteral("MAIL_FROM")).setAsString(headers.from);
        emailFiles.field(QStringLiteral("SUBJECT")).setAsString(headers.subject);
        emailFiles.field(QStringLiteral("MAIL_TO")).setAsString(headers.to);
        emailFiles.field(QStringLiteral("DOCUMENT_DATE")).setAsString(headers.date);
        emailFiles.field(QStringLiteral("EMAIL_DOCUMENT")).setAsBytes(message);
        // If any field write or the post throws, the catch below cancels the pending row and
        // rethrows.
        emailFiles.post();
    } catch (...) {
        // A half-made row never stays behind in the grid.
        if (emailFiles.state() != Dataset::State::Browse)
            emailFiles.cancel();
        throw;
    }
}

AccountEmailRules::ImportResult AccountEmailRules::ImportEmailFile(Dataset &emailFiles, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()).toStdString());
    const QByteArray message = file.readAll();
    // readAll can fail partway, so the error state is checked again after the read.
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()).toStdString());
    const EmailHeaders headers = ReadEmailHeaders(message);
    // Both sender and recipients are required; subject and date may be empty. NoAddresses stores
    // nothing.
    if (headers.from.isEmpty() || headers.to.isEmpty())
        return ImportResult::NoAddresses;
    StoreEmail(emailFiles, message);
    return ImportResult::Stored;
}

QString AccountEmailRules::LetterEmailBody(const QString &salutation, const QString &letterText)
{
    // The replacements also apply to the salutation. For example "Dear Ann" and "A & B\tC" give
    // "Dear Ann, \r\n\r\nA and B     C".
    QString body = salutation + QStringLiteral(", \r\n\r\n") + letterText;
    body.replace(QLatin1Char('&'), QLatin1String("and"));
    body.replace(QLatin1Char('\t'), QLatin1String("     "));
    return body;
}

QString AccountEmailRules::BodyFilePath()
{
    return paths::userDataDir() + QStringLiteral("Body.Txt");
}

QString AccountEmailRules::ReadBodyFile()
{
    QFile file(BodyFilePath());
    // A missing or unreadable file reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList AccountEmailRules::ZQXeMailArguments(const QString &accountKey, const QString &recipients,
                                                 const QString &subject, const QString &attachment)
{
    return BuildParamList({accountKey, recipients, subject, attachment});
}

int AccountEmailRules::SendZQX_eMail(const QString &accountKey, const QString &recipients, const QString &body,
                                     const QString &attachment, const QString &subject,
                                     const ProgramStarter &start)
{
    QString text = body;
    // All line breaks become "\n", and a non-empty body gains one final newline; for example
    // "Hi\r\nBye" becomes "Hi\nBye\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    // Whole or not at all: the e-mail program never reads half a body.
    QSaveFile file(BodyFilePath());
    // Any write or commit failure returns EIO before the program is started.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return EIO;

    const QString program = paths::programDir() + QStringLiteral("ZQX_eMail");
    const QStringList arguments = ZQXeMailArguments(accountKey, recipients, subject, attachment);
    // A supplied starter replaces the real launch, and its result is returned as is.
    if (start)
        return start(program, arguments);
    return Shell32(program, arguments, ShowState::Normal);
}

QString AccountEmailRules::OpenedEmailFolder()
{
    return paths::userDataDir() + QStringLiteral("Opened e-mails");
}

QString AccountEmailRules::WriteTemporaryEmail(const QByteArray &document)
{
    // Client mail goes into the user's own folder (owner only), never the
    // shared temporary folder; what earlier openings left there is removed
    // once the viewer has long had it.
    const QString folder = OpenedEmailFolder();
    // Without the folder nothing can be written, so the caller gets an empty path.
    if (!QDir().mkpath(folder))
        return QString();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Files last changed more than OpenedEmailLifetimeSeconds (24 hours) ago are deleted. Only
    // names matching ZQX-*.eml are considered, hidden ones included.
    const QDateTime cutoff = QDateTime::currentDateTime().addSecs(-OpenedEmailLifetimeSeconds);
    const QFileInfoList earlier = QDir(folder).entryInfoList({QStringLiteral("ZQX-*.eml")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &old : earlier)
        if (old.lastModified() < cutoff)
            QFile::remove(old.filePath());
    // QTemporaryFile replaces the XXXXXX with a unique part, so openings never overwrite each
    // other.
    QTemporaryFile file(folder + QStringLiteral("/ZQX-XXXXXX.eml"));
    // The viewer reads it after we return.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    // A short write or a failed flush removes the partial file, and the caller gets an empty path.
    if (file.write(document) != document.size() || !file.flush()) {
        file.remove();
        return QString();
    }
    file.close();
    return file.fileName();
}

QList<SummaryPolicy> AccountEmailRules::ActivePolicies(Dataset &policySummary)
{
    QList<SummaryPolicy> result;
    // A closed dataset, or one without STAT or POLNUM, yields no policies; a missing RISK or LOB
    // column only leaves that value empty.
    if (!policySummary.isActive())
        return result;
    const DatasetField *stat = policySummary.findField(QStringLiteral("STAT"));
    const DatasetField *polNum = policySummary.findField(QStringLiteral("POLNUM"));
    const DatasetField *risk = policySummary.findField(QStringLiteral("RISK"));
    const DatasetField *lob = policySummary.findField(QStringLiteral("LOB"));
    if (!stat || !polNum)
        return result;
    policySummary.disableControls();
    // The guard re-enables the controls on every way out, thrown exceptions included.
    struct Enable
    {
        Dataset &ds;
        ~Enable() { ds.enableControls(); }
    } enable{policySummary};
    // Reading by position keeps the summary's current row where it is.
    while (!policySummary.allFetched() && policySummary.fetchMore(200) > 0) {
    }
    for (int row = 0; row < policySummary.fetchedRowCount(); ++row) {
        // The status is trimmed and must equal "A" exactly, so a lower-case "a" is skipped.
        if (policySummary.valueAt(row, stat->index()).toString().trimmed() != QLatin1String("A"))
            continue;
        result << SummaryPolicy{policySummary.valueAt(row, polNum->index()).toString(),
                                risk ? policySummary.valueAt(row, risk->index()).toString() : QString(),
                                lob ? policySummary.valueAt(row, lob->index()).toString() : QString()};
    }
    return result;
}

QStringList AccountEmailRules::PolicyPickLines(const QList<SummaryPolicy> &policies)
{
    QStringList lines;
    for (const SummaryPolicy &p : policies)
        lines << QStringLiteral("Policy ") + p.polNum + QStringLiteral(": ") + p.risk;
    return lines;
}

bool AccountEmailRules::MentionsVehicle(const QList<SummaryPolicy> &policies)
{
    for (const SummaryPolicy &p : policies)
        if (p.risk.contains(QLatin1String("VIN")))
            return true;
    return false;
}

bool AccountEmailRules::HasAutoPolicy(const QString &connection, qint64 accountKey)
{
    return anyRow(connection,
                  QStringLiteral("SELECT FIRST 1 PK_ID FROM DETA WHERE FK_ID = :K AND STATUS IN ('A', 'I', 'P')"),
                  accountKey);
}

bool AccountEmailRules::HasFirePolicy(const QString &connection, qint64 accountKey)
{
    return anyRow(connection,
                  QStringLiteral("SELECT FIRST 1 PK_ID FROM DETF WHERE FK_ID = :K AND STATUS IN ('A', 'I', 'P')"),
                  accountKey);
}

QList<SummaryPolicy> AccountEmailRules::FirePolicies(const QString &connection, qint64 accountKey)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    // Only the two spellings FIRE and Fire match. Rows come ordered by STAT, then LOB, then
    // POLNUM.
    q.prepare(QStringLiteral("SELECT POLNUM, RISK, LOB FROM VIEW_POLICY_SUMMARY "
                             "WHERE FK_ID = :K AND (LOB = 'FIRE' OR LOB = 'Fire') ORDER BY STAT, LOB, POLNUM"));
    q.bindValue(QStringLiteral(":K"), accountKey);
    // A failed query throws std::runtime_error with the driver's text.
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
    QList<SummaryPolicy> result;
    while (q.next())
        result << SummaryPolicy{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return result;
}

QString AccountEmailRules::AmountDueText(const QString &typed)
{
    const QString amount = typed.trimmed();
    // For example " 12.50 " gives "$12.50"; "$5" stays "$5", and blanks alone give "".
    if (amount.isEmpty() || amount.startsWith(QLatin1Char('$')))
        return amount;
    return QLatin1Char('$') + amount;
}

} // namespace zqx::accounts
