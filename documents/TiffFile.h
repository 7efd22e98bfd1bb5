#pragma once
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

// Multi-page TIFF files through libtiff: every page is read, and a list of
// images is written as one file with a page each.
namespace zqx::documents {

// All pages of the file, in order; empty with `error` set when the file
// cannot be read.
QList<QImage> ReadTiffPages(const QString &path, QString *error = nullptr);
// The number of pages (directories); 0 when the file cannot be read.
int TiffPageCount(const QString &path);
// Writes the pages as one TIFF (RGB, deflate-compressed). False with `error`
// set on failure; a partly written file is removed.
bool WriteTiffPages(const QString &path, const QList<QImage> &pages, QString *error = nullptr);

using TiffWriter = std::function<bool(const QString &path, const QList<QImage> &pages, QString *error)>;

// Writes the pages over `target`, keeping the old file safe: an existing
// target is first renamed to the same name with the extension "._TIF"; that
// copy is removed after a good write and renamed back after a failed one.
// A write counts as good only when the file reads back with every page.
bool SaveMultiPageTiff(const QString &target, const QList<QImage> &pages, const TiffWriter &writer, QString *error);

// Replaces one page (0-based) of a multi-page TIFF, keeping all others.
bool ReplaceTiffPage(const QString &path, int page, const QImage &image, QString *error);

} // namespace zqx::documents
