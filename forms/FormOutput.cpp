/*
 * Page geometry and drawing sizes, status and mail texts, the filing of a PDF copy in the document
 * manager, and the log rows of a printed form. The database helpers each open a Dataset on the
 * data module's connection and read its user, account and open-form fields. FileDocManCopy works
 * in a fixed order: it claims the name, writes the file, checks it, then adds the index row. A
 * failure in claiming the name, writing the file or adding the row comes back as message text.
 */
#include "FormOutput.h"

#include "FormsDataModule.h"

#include "core/app/AuditLog.h"
#include "core/app/Errors.h"
#include "documents/DocumentStore.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace zqx::forms {

OutputPage OutputPageGeometry(bool landscape, double fineAdjustment)
{
    OutputPage page;
    // Example: portrait with adjustment 0.05 gives 8.05 by 10.05 inches and a page step of 11,
    // while landscape gives 10.05 by 8.05 with a step of 8.5; the adjustment never changes the
    // step.
    page.widthInches = (landscape ? 10.0 : 8.0) + fineAdjustment;
    page.heightInches = (landscape ? 8.0 : 10.0) + fineAdjustment;
    page.pageLengthInches = landscape ? 8.5 : 11.0;
    return page;
}

QSize PageDrawingSize(bool landscape, const QString &formNumber, double printScale)
{
    QSize size = landscape ? QSize(1262, 990) : QSize(990, 1262);
    // Only portrait forms get the long size; a landscape form whose number holds "302" keeps 1262
    // x 990. The match is a substring, so "1302" or "3025" count as well.
    if (!landscape && formNumber.contains(QLatin1String("302")))
        size = QSize(990, 1631);
    // A scale of zero leaves the size undivided. Example: scale 1.25 turns portrait 990 x 1262
    // into 792 x 1010 (1009.6 rounded), and scale 2 turns 1631 into 815.5, rounded to 816.
    if (printScale != 0) {
        // std::nearbyint rounds halves to even in the default rounding mode.
        size = QSize(int(std::nearbyint(size.width() / printScale)), int(std::nearbyint(size.height() / printScale)));
    }
    return size;
}

int GetSignatureOffset(const QString &formNumber)
{
    const QString f = formNumber.trimmed();
    int offset = 0;
    // "23" is set to 1 here, but it also sits in the list below, which runs later and wins. So
    // "23" gives -1, only "24" gives 1, and a number in neither list gives 0.
    if (f == QLatin1String("23") || f == QLatin1String("24"))
        offset = 1;
    for (const char *n : {"23", "60", "138", "137", "128", "127", "126", "175", "290", "301", "302"})
        if (f == QLatin1String(n))
            offset = -1;
    return offset;
}

QString CreatingPageText(int page)
{
    static const char *const words[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    // Pages 1 to 9 take the word; 10 gives "Creating page 10.", and 0 or a negative page gives its
    // digits, e.g. "Creating page -1.".
    const QString word = page >= 1 && page <= 9 ? QLatin1String(words[page - 1]) : QString::number(page);
    return QStringLiteral("Creating page ") + word + QLatin1Char('.');
}

double PrintScaleForIndex(int index, double current)
{
    static const double scales[] = {1.0, 1.25, 1.5, 1.75, 2.0};
    // Example: index 2 gives 1.5, while index 5 or -1 returns current unchanged.
    return index >= 0 && index <= 4 ? scales[index] : current;
}

QString ProducerNameOf(FormsDataModule &dm)
{
    // The user's code is looked up as a producer key; when no row is found, the name is empty.
    Dataset q(dm.connectionName());
    q.setSql(QStringLiteral("SELECT PRODUCERNAME FROM PRODUCERS WHERE PK_PRODUCERS = :CODE"));
    q.setParam(QStringLiteral("CODE"), dm.UserCode);
    q.open();
    return q.isEmpty() ? QString() : q.field(QStringLiteral("PRODUCERNAME")).asString();
}

PdfProperties DocManCopyProperties(FormsDataModule &dm, const QString &formNumber, const QString &formName)
{
    PdfProperties p;
    // The title reads like "ACORD® Form 25 - <form name>"; the subject combines the parent
    // policy's Carrier with the policy number.
    p.title = QStringLiteral("ACORD\u00ae  Form ") + formNumber + QStringLiteral(" - ") + formName;
    p.author = QStringLiteral("Form producer: ") + dm.UserFullName;
    p.subject = QStringLiteral("Re: ") + dm.Records.ParentPol[QStringLiteral("Carrier")] + QStringLiteral(", policy: ")
        + dm.PolicyNumber;
    p.keywords = dm.Agency.Agency + QStringLiteral(" using ZQX Orvello\u00ae");
    return p;
}

QString copyMadeText(const QString &formNumber)
{
    return QStringLiteral("Form ") + formNumber + QStringLiteral(" was added to ZQX Document Manager.");
}

QString FileDocManCopy(FormsDataModule &dm, DocManCopy &copy, const std::function<bool(const QString &path)> &write)
{
    // Without a document folder nothing is written and no name is claimed.
    if (dm.DocManFolder.isEmpty())
        return QStringLiteral("The document folder is not known, so no copy could be filed.");
    QString name;
    try {
        // The name is claimed before anything is written, with the current time supplied as a
        // clock; a throw here returns its message before any file exists.
        name = GetDocManFileName(dm.DocManFolder, QStringLiteral(".PDF"), dm.AccountKey.trimmed(),
                                 [] { return QDateTime::currentDateTime(); });
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    // The path is joined by plain concatenation, with no separator added between the folder and
    // the name.
    const QString path = dm.DocManFolder + name;
    // A write that reports success but leaves an empty or missing file also counts as failure. The
    // path is removed in both cases, so no partial file remains under the claimed name.
    if (!write(path) || QFileInfo(path).size() == 0) {
        QFile::remove(path);
        return QStringLiteral("The PDF copy could not be written to ") + path + QLatin1Char('.');
    }
    try {
        const QDateTime now = QDateTime::currentDateTime();
        const QLocale locale;
        Dataset row(dm.connectionName());
        row.setSql(QStringLiteral("INSERT INTO ZQXIMG (PK_ID, FK_ID, IMAGENAME, CAPTION, DATESTAMP, HHNAME, NOTES, ORIGINAL) "
                                  "VALUES (GEN_ID(GEN_ZQXIMG_ID, 1), :FK_ID, :IMAGENAME, :CAPTION, :DATESTAMP, :HHNAME, "
                                  ":NOTES, :ORIGINAL)"));
        // The trimmed account key becomes the numeric FK_ID; toLongLong gives 0 when the key is
        // not a number.
        row.setParam(QStringLiteral("FK_ID"), dm.AccountKey.trimmed().toLongLong());
        row.setParam(QStringLiteral("IMAGENAME"), name);
        // The caption is the form number with the locale's short date and long time, cut to 128
        // characters. DATESTAMP keeps only the date, at midnight.
        row.setParam(QStringLiteral("CAPTION"), (QStringLiteral("Form ") + copy.formNumber + QStringLiteral(" - ")
                                                 + locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                                                 + locale.toString(now.time(), QLocale::LongFormat))
                                                    .left(128));
        row.setParam(QStringLiteral("DATESTAMP"), QDateTime(now.date(), QTime(0, 0)));
        row.setParam(QStringLiteral("HHNAME"), dm.InsuredName.left(70));
        row.setParam(QStringLiteral("NOTES"), QStringLiteral("Copy of Form ") + copy.formNumber + QStringLiteral(", ")
                                                  + copy.formName
                                                  + QStringLiteral(". Transferred from ZQX ACORD form program. Created by ")
                                                  + ProducerNameOf(dm) + QLatin1Char('.'));
        row.setParam(QStringLiteral("ORIGINAL"), QStringLiteral("Produced by ZQX ACORD form program."));
        row.execute();
    } catch (const std::exception &e) {
        // The file stays: the document manager can still show it once indexed.
        return QString::fromUtf8(e.what());
    }
    // fileName is set only once both the file and the index row exist; on every earlier return it
    // keeps whatever it held before.
    copy.fileName = name;
    return QString();
}

bool LogFormPrinted(FormsDataModule &dm, const QString &entityName, const QString &firstName, const QString &lastName)
{
    // An entity name of only spaces falls back to the first and last names joined by one space;
    // otherwise the entity name is used untrimmed.
    const QString insured =
        entityName.trimmed().isEmpty() ? firstName + QLatin1Char(' ') + lastName : entityName;
    try {
        Dataset row(dm.connectionName());
        row.setSql(QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, FK_MEMBER_ID, MEMBERNAME, DATESTAMP, LOGTYPE, "
                                  "NOTES, PNAME, USER_FOR_LOGGING) VALUES (GEN_ID(GEN_ACTIVITYLOG_ID, 1), :FK_ID, 0, "
                                  "'N/A', :DATESTAMP, 'ACORD Form Printed', :NOTES, :USERCODE, :USERCODE2)"));
        row.setParam(QStringLiteral("FK_ID"), dm.AccountKey.trimmed().toLongLong());
        row.setParam(QStringLiteral("DATESTAMP"), QDateTime::currentDateTime());
        row.setParam(QStringLiteral("NOTES"), QStringLiteral("Prepared ") + dm.OpenFormName + QStringLiteral(" (ACORD form ")
                                                  + dm.OpenFormNumber + QStringLiteral(") for ") + insured
                                                  + QLatin1Char('.'));
        // The user code fills both PNAME and USER_FOR_LOGGING through two placeholder names, each
        // bound on its own.
        row.setParam(QStringLiteral("USERCODE"), dm.UserCode);
        row.setParam(QStringLiteral("USERCODE2"), dm.UserCode);
        row.execute();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool LogFormPrintedAudit(FormsDataModule &dm)
{
    // Passes on whatever LogUserHistory returns. The notes combine the open form's number and
    // name.
    return LogUserHistory(dm.connectionName(), dm.UserCode, QStringLiteral("Acord Form Printed"),
                          QStringLiteral("Form ") + dm.OpenFormNumber + QLatin1Char(' ') + dm.OpenFormName
                              + QStringLiteral(" was printed or emailed."),
                          dm.AccountKey.toLongLong());
}

QString formMailSubject()
{
    return QStringLiteral("ACORD Forms");
}

QString formMailBody()
{
    return QStringLiteral("Attached are the forms you requested. Feel free to contact me if you need anything else.");
}

QString formAttachmentName(FormsDataModule &dm, const QString &savedFileName)
{
    // A saved form's attachment is named after the saved file only while the saved-forms tab is
    // active. Example: "C:/forms/smith.v2.xfdl" gives "AcordForm_smith.v2.pdf". Otherwise the
    // trimmed open form number is used, e.g. "AcordForm_25.pdf".
    if (dm.SavedFormsTabActive && !savedFileName.isEmpty())
        return QStringLiteral("AcordForm_") + QFileInfo(savedFileName).completeBaseName() + QStringLiteral(".pdf");
    return QStringLiteral("AcordForm_") + dm.OpenFormNumber.trimmed() + QStringLiteral(".pdf");
}

} // namespace zqx::forms
