/*
 * Builds the rows of a document's properties list from three sources: the file system and the
 * image reader first, then either the XMP packet when the file declares PDF 1.4 or later, or the
 * PDF information dictionary otherwise. Each source yields "key:value" strings; DocumentProperties
 * splits them at the first colon and renames a few keys for display. XMP entries and image keys
 * are kept only when their key is in PropertyNames, compared trimmed and in capitals;
 * information-dictionary entries are not filtered.
 */
#include "DocumentProperties.h"

#include "DocumentAdding.h"
#include "DocumentOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace zqx::documents {

const QStringList &PropertyNames()
{
    static const QStringList names = {
        "NAME", "SIZE", "ITEM TYPE", "DATE MODIFIED", "DATE CREATED", "DATE ACCESSED", "KIND", "DATE TAKEN",
        "TITLE", "SUBJECT", "SHARED WITH", "SUBJECT", "AUTHORS", "COMPANY", "PROGRAM NAME", "CONTENT CREATED",
        "PAGES", "WORD COUNT", "COMMENTS", "COPYRIGHT", "CAMERA MAKER", "LENS MAKER", "KEYWORDS", "CREATETOOL",
        "CREATEDATE", "MODIFYDATE", "METADATADATE", "PRODUCER", "CREATOR", "RATING"};
    return names;
}

bool InPropertyNames(const QString &name)
{
    // Ignores case and surrounding spaces: " CreateDate " matches "CREATEDATE".
    return PropertyNames().contains(name.trimmed().toUpper());
}

QString FriendlyPropertyName(const QString &key)
{
    // Keys compare in lower case; an unmatched key is returned unchanged, with its own case.
    const QString k = key.toLower();
    if (k == QLatin1String("creatortool")) return QStringLiteral("Creator Tool");
    if (k == QLatin1String("createdate")) return QStringLiteral("Create date");
    if (k == QLatin1String("modifydate")) return QStringLiteral("Modify date");
    if (k == QLatin1String("metadatadate")) return QStringLiteral("Metadata date");
    if (k == QLatin1String("rating")) return QStringLiteral("Rating (stars)");
    if (k == QLatin1String("creationdate")) return QStringLiteral("Creation date");
    return key;
}

// Takes the text after the first colon up to the next '<': "<xmp:CreateDate>2020</xmp:CreateDate>"
// gives "CreateDate>2020". A line without a colon comes back whole.
QString TagValue(const QString &line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return line;
    QString rest = line.mid(colon + 1);
    const qsizetype lt = rest.indexOf(QLatin1Char('<'));
    return lt < 0 ? rest : rest.left(lt);
}

namespace {

QStringList fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 maps each byte to one character, so binary PDF content decodes without failing, and
    // any of the three line endings splits lines.
    return QString::fromLatin1(f.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

} // namespace

bool IsPdf14OrLater(const QString &path)
{
    if (!QFile::exists(path))
        return false;
    // Only the first line holding "%PDF-" decides: its next three characters, for example "1.7",
    // are read as a number; "1.3" or an unreadable version gives false.
    for (const QString &line : fileLines(path)) {
        const qsizetype at = line.indexOf(QLatin1String("%PDF-"));
        if (at < 0)
            continue;
        bool ok = false;
        const double version = line.mid(at + 5, 3).toDouble(&ok);
        return ok && version >= 1.4;
    }
    return false;
}

QString ExtractXmpPacket(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(f.readAll());
    const qsizetype start = text.indexOf(QLatin1String("<x:xmpmeta"));
    if (start < 0)
        return {};
    const QString endTag = QStringLiteral("</x:xmpmeta>");
    const qsizetype end = text.indexOf(endTag, start);
    if (end < 0)
        return {};
    // Runs from the opening tag through the first closing tag after it, inclusive; the result is
    // empty when either tag is absent or the file cannot be read.
    return text.mid(start, end + endTag.size() - start);
}

QStringList GetXmpProperties(const QString &path)
{
    const QStringList lines = ExtractXmpPacket(path).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QStringList collected;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString upper = lines.at(i).trimmed().toUpper();
        if (upper.isEmpty())
            continue;
        // A tag line in the xmp, pdf or xap namespaces contributes its TagValue.
        if (upper.contains(QLatin1String("<XMP")) || upper.contains(QLatin1String("<PDF"))
            || upper.contains(QLatin1String("<XAP"))) {
            collected.append(TagValue(lines.at(i)));
        } else if (upper.contains(QLatin1String("DC:CREATOR")) || upper.contains(QLatin1String("DC:TITLE"))) {
            // For dc:creator or dc:title the value is read from the line two below, if that line
            // holds rdf:li; only its text between '>' and '<' is taken, labelled "Creator:" or
            // "Title:".
            const QString below = lines.value(i + 2);
            if (below.contains(QLatin1String("rdf:li"))) {
                const QString from = below.mid(below.indexOf(QLatin1Char('>')) + 1);
                const qsizetype lt = from.indexOf(QLatin1Char('<'));
                collected.append((upper.contains(QLatin1String("DC:CREATOR")) ? QStringLiteral("Creator:")
                                                                               : QStringLiteral("Title:"))
                                 + (lt < 0 ? from : from.left(lt)));
            }
        }
    }
    QStringList kept;
    for (QString entry : collected) {
        // The '>' left by TagValue becomes the key separator: "CreateDate>2020" turns into
        // "CreateDate:2020", which is kept because CREATEDATE is listed.
        entry.replace(QLatin1Char('>'), QLatin1Char(':'));
        if (InPropertyNames(entry.section(QLatin1Char(':'), 0, 0)))
            kept.append(entry);
    }
    return kept;
}

QStringList GetPdfInfoProperties(const QString &path)
{
    if (ExtensionOf(path).toUpper() != QLatin1String(".PDF"))
        return {};
    const QStringList lines = fileLines(path);
    qsizetype start = -1;
    // Only the first line that opens a dictionary with /Creator is used as the start.
    for (qsizetype i = 0; i < lines.size() && start < 0; ++i) {
        const QString upper = lines.at(i).toUpper();
        if (upper.contains(QLatin1String("<< /CREATOR")) || upper.contains(QLatin1String("<</CREATOR")))
            start = i;
    }
    // Without a creator dictionary nothing is listed: the file's first
    // object says nothing about who made it.
    if (start < 0)
        return {};
    QStringList entries;
    // Lines are taken from the start line, inclusive, up to the object's "endobj".
    for (qsizetype i = start; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().toUpper() == QLatin1String("ENDOBJ"))
            break;
        QString line = lines.at(i);
        // Strips the dictionary and string delimiters and turns '(' into the key separator: "<<
        // /Creator (Writer)" becomes " Creator :Writer", which is later split into key "Creator"
        // and value "Writer".
        line.remove(QLatin1String("<<")).remove(QLatin1String(">>")).remove(QLatin1Char(')')).remove(QLatin1Char('/'));
        line.replace(QLatin1Char('('), QLatin1Char(':'));
        for (const QString &part : line.split(QLatin1Char('\n'))) {
            // A part naming the report builder is replaced by a fixed producer entry instead of
            // its own text.
            if (part.toUpper().contains(QLatin1String("REPORTBUILDER")))
                entries.append(QStringLiteral("Producer:ZQX ACORD Forms"));
            else if (!part.trimmed().isEmpty())
                entries.append(part.trimmed());
        }
    }
    return entries;
}

QStringList GetFileProperties(const QString &path)
{
    const QFileInfo info(path);
    // A missing file gives no rows at all: the PDF checks that follow cannot open it either and
    // add nothing.
    if (!info.exists())
        return {};
    const QLocale locale;
    QStringList entries;
    entries << QStringLiteral("Name:") + info.fileName() << QStringLiteral("Size:") + ConvertBytes(info.size())
            << QStringLiteral("Item type:") + QMimeDatabase().mimeTypeForFile(info).comment()
            << QStringLiteral("Date modified:") + locale.toString(info.lastModified(), QLocale::ShortFormat);
    // A creation date is listed only where the file system reports one.
    if (info.birthTime().isValid())
        entries << QStringLiteral("Date created:") + locale.toString(info.birthTime(), QLocale::ShortFormat);
    entries << QStringLiteral("Date accessed:") + locale.toString(info.lastRead(), QLocale::ShortFormat);
    QImageReader reader(path);
    if (reader.canRead()) {
        for (const QString &key : reader.textKeys()) {
            if (InPropertyNames(key))
                entries << key + QLatin1Char(':') + reader.text(key).remove(QLatin1Char('?'));
        }
    }
    return entries;
}

QList<QPair<QString, QString>> DocumentProperties(const QString &path)
{
    QStringList entries = GetFileProperties(path);
    // The two PDF sources exclude each other: a PDF 1.4 or later file is read only for XMP, and
    // anything else only for the information dictionary, which itself gives nothing for non-PDF
    // extensions.
    entries += IsPdf14OrLater(path) ? GetXmpProperties(path) : GetPdfInfoProperties(path);
    QList<QPair<QString, QString>> rows;
    for (const QString &entry : entries) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        // The entry is split at the first colon only, so values that contain colons, such as
        // times, stay whole; an entry without a colon becomes a key with an empty value.
        const QString key = (colon < 0 ? entry : entry.left(colon)).trimmed();
        QString value = colon < 0 ? QString() : entry.mid(colon + 1).trimmed();
        if (value == key)
            value.clear();
        rows.append({FriendlyPropertyName(key), value});
    }
    return rows;
}

QString PropertiesExplanation()
{
    return QStringLiteral(
        "These items come from within the document file itself and are not (and cannot be) altered by you or ZQX. "
        "Not every file will show the same properties. For example, photos often record Camera Make, but that doesn't "
        "apply to a text based document. \r\rFile dates are often the date you scanned the document. But, if itwas "
        "imported or pasted into ZQX, they might be those of the original document.\r\rText based documents, such as "
        "word processor or PDF files, have properties that were entered by the document's creator. For example; "
        "Author, Company, Title and others, are properties that are manually entered. They are often considered "
        "unimportant by the document creator and therefore will be missing from some documents.\r\rIf a document "
        "file (especially photographs) was edited prior to being acquired by ZQX, some editors strip these "
        "properties from the document file. It those cases, this list will be very sparse.");
}

} // namespace zqx::documents
