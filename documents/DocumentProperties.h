#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The metadata stored in a document file, as the properties list shows it:
// what the file system and the image reader say of the file, and for PDF
// files the XMP packet (PDF 1.4 and later) or the information dictionary.
namespace zqx::documents {

// The 30 names the list keeps (compared in capitals).
const QStringList &PropertyNames();
bool InPropertyNames(const QString &name);
QString FriendlyPropertyName(const QString &key);
QString TagValue(const QString &line);
bool IsPdf14OrLater(const QString &path);
QString ExtractXmpPacket(const QString &path);
// Entries "key:value".
QStringList GetXmpProperties(const QString &path);
QStringList GetPdfInfoProperties(const QString &path);
// The file's own properties: name, size, item type, dates, and for images
// the reader's text keys that are in the list.
QStringList GetFileProperties(const QString &path);

// The rows of the properties list: friendly name and value (a value equal
// to its key shows empty).
QList<QPair<QString, QString>> DocumentProperties(const QString &path);

QString PropertiesExplanation();

} // namespace zqx::documents
