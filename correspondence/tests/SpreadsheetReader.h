/*
 * Reads a written .xlsx file back for tests. It opens the file as a zip archive with libzip, takes
 * the shared-strings part and the first worksheet part out as bytes, and walks both with
 * QXmlStreamReader. Text cells are resolved through the shared-string list and every other value
 * is turned into a double.
 */
#pragma once
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QXmlStreamReader>

#include <zip.h>

// Reads back a written spreadsheet file: its first sheet's cells.
namespace zqx::test {

// Returns an empty array when the archive cannot be opened, the entry is absent or it cannot be
// opened for reading; otherwise the array is sized from the entry's uncompressed size before
// reading. An empty array makes the XML readers below find no elements.
inline QByteArray zipEntry(const QString &path, const char *entry)
{
    int err = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!archive)
        return {};
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(archive, entry, 0, &st) == 0) {
        zip_file_t *f = zip_fopen(archive, entry, 0);
        if (f) {
            data.resize(qsizetype(st.size));
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_close(archive);
    return data;
}

// The cells of the first sheet of a spreadsheet file: "A1" -> value, a
// number as a double and a text as a QString.
inline QMap<QString, QVariant> readSheet(const QString &path)
{
    // Each si element becomes one list entry with all its t runs joined, so a cell's shared index
    // matches the position of its si element.
    QStringList shared;
    QXmlStreamReader ss(zipEntry(path, "xl/sharedStrings.xml"));
    QString current;
    while (!ss.atEnd()) {
        ss.readNext();
        if (ss.isStartElement() && ss.name() == QLatin1String("si"))
            current.clear();
        if (ss.isStartElement() && ss.name() == QLatin1String("t"))
            current += ss.readElementText();
        if (ss.isEndElement() && ss.name() == QLatin1String("si"))
            shared << current;
    }
    QMap<QString, QVariant> cells;
    QXmlStreamReader x(zipEntry(path, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        // ref and type are taken from the latest c start element and apply to the f and v elements
        // nested inside it.
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            type = x.attributes().value(QLatin1String("t")).toString();
        }
        // A formula is stored under its cell reference plus a suffix, for example "B2-formula",
        // beside the cell's value.
        if (x.isStartElement() && x.name() == QLatin1String("f"))
            cells.insert(ref + QStringLiteral("-formula"), x.readElementText());
        if (x.isStartElement() && x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            // Type "s" means v holds a shared-string index, for example "3" gives the fourth
            // entry; any other type, or none, is read as a number.
            if (type == QLatin1String("s"))
                cells.insert(ref, shared.value(v.toInt()));
            else
                cells.insert(ref, v.toDouble());
        }
    }
    return cells;
}


} // namespace zqx::test
