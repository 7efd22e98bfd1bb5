/*
 * Reads and writes multi-page TIFF files through libtiff, converting between each directory and a
 * QImage. Every function holds a QuietTiff for its whole run, so libtiff's messages are silenced
 * and the previous handlers come back on return. SaveMultiPageTiff wraps a writer (WriteTiffPages
 * by default) with a backup of the existing file and a page-count check after the write.
 * ReplaceTiffPage reads every page, swaps one, and saves them all back through SaveMultiPageTiff.
 */
#include "TiffFile.h"

#include <QFile>

#include <tiffio.h>

namespace zqx::documents {

namespace {

void quietHandler(const char *, const char *, va_list) {}

// On construction, swaps libtiff's process-wide error and warning handlers for a no-op. On
// destruction, restores the saved ones.
struct QuietTiff
{
    QuietTiff()
    {
        oldError = TIFFSetErrorHandler(quietHandler);
        oldWarning = TIFFSetWarningHandler(quietHandler);
    }
    ~QuietTiff()
    {
        TIFFSetErrorHandler(oldError);
        TIFFSetWarningHandler(oldWarning);
    }
    TIFFErrorHandler oldError;
    TIFFErrorHandler oldWarning;
};

} // namespace

QList<QImage> ReadTiffPages(const QString &path, QString *error)
{
    QuietTiff quiet;
    QList<QImage> pages;
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif) {
        if (error)
            *error = QStringLiteral("The TIFF file cannot be opened: ") + path;
        return pages;
    }
    do {
        uint32_t w = 0, h = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        // Pages with no size, or with more than 400,000,000 pixels, are passed over; for example,
        // 20,000 × 20,001 is 400,020,000 and is skipped. continue in this do-while still goes on
        // to the next directory.
        if (w == 0 || h == 0 || quint64(w) * h > 400000000ULL)
            continue;
        QImage image(int(w), int(h), QImage::Format_ARGB32);
        std::vector<uint32_t> raster(size_t(w) * h);
        // A page that cannot be read sets the error, but the remaining pages are still read. Error
        // can therefore be set while pages are returned.
        if (!TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
            if (error)
                *error = QStringLiteral("A page of the TIFF file cannot be read.");
            continue;
        }
        for (uint32_t y = 0; y < h; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t p = raster[size_t(y) * w + x];
                // libtiff packs each raster pixel, and the TIFFGet macros unpack its channels. The
                // RGB32 conversion below drops the alpha.
                line[x] = qRgba(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p), TIFFGetA(p));
            }
        }
        pages.append(image.convertToFormat(QImage::Format_RGB32));
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return pages;
}

int TiffPageCount(const QString &path)
{
    QuietTiff quiet;
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return 0;
    const int count = TIFFNumberOfDirectories(tif);
    TIFFClose(tif);
    return count;
}

bool WriteTiffPages(const QString &path, const QList<QImage> &pages, QString *error)
{
    QuietTiff quiet;
    if (pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("There is no page to write.");
        return false;
    }
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif) {
        if (error)
            *error = QStringLiteral("The file cannot be written: ") + path;
        return false;
    }
    bool ok = true;
    // Writing stops at the first failed scanline or directory.
    for (qsizetype i = 0; i < pages.size() && ok; ++i) {
        // Each page is written as 8-bit RGB with 3 samples, whatever its source format.
        const QImage image = pages.at(i).convertToFormat(QImage::Format_RGB888);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        // Page numbers are 0-based, with the total as the second value: the second of three pages
        // gets 1 and 3.
        TIFFSetField(tif, TIFFTAG_PAGENUMBER, uint16_t(i), uint16_t(pages.size()));
        for (int y = 0; y < image.height() && ok; ++y)
            ok = TIFFWriteScanline(tif, const_cast<uchar *>(image.constScanLine(y)), uint32_t(y), 0) >= 0;
        // TIFFWriteDirectory closes the current page, so the next fields start a new one.
        ok = ok && TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
    if (!ok) {
        QFile::remove(path);
        if (error)
            *error = QStringLiteral("The TIFF file could not be written: ") + path;
    }
    return ok;
}

bool SaveMultiPageTiff(const QString &target, const QList<QImage> &pages, const TiffWriter &writer, QString *error)
{
    // An empty writer falls back to WriteTiffPages.
    const TiffWriter write = writer ? writer : TiffWriter(WriteTiffPages);
    QString backup;
    if (QFile::exists(target)) {
        // The backup keeps the target's name up to its last dot, so "/d/old.TIF" becomes
        // "/d/old._TIF". Any earlier file with the backup's name is removed first.
        backup = target.left(target.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("._TIF");
        QFile::remove(backup);
        if (!QFile::rename(target, backup)) {
            if (error)
                *error = QStringLiteral("The existing file could not be set aside: ") + target;
            return false;
        }
    }
    QString why;
    bool ok = write(target, pages, &why);
    // A writer that reports success but leaves pages out still fails here, because the file must
    // read back with exactly as many pages as were given.
    if (ok && TiffPageCount(target) != pages.size()) {
        ok = false;
        why = QStringLiteral("The written file does not hold every page.");
    }
    if (!ok) {
        // The failed output is removed before the backup is renamed back, because QFile::rename
        // does not replace an existing file.
        QFile::remove(target);
        if (!backup.isEmpty())
            QFile::rename(backup, target);
        if (error)
            *error = why.isEmpty() ? QStringLiteral("Could not save ") + target : why;
        return false;
    }
    if (!backup.isEmpty())
        QFile::remove(backup);
    return true;
}

bool ReplaceTiffPage(const QString &path, int page, const QImage &image, QString *error)
{
    // An error from reading is kept; the out-of-range message is set only when there is none.
    QList<QImage> pages = ReadTiffPages(path, error);
    if (page < 0 || page >= pages.size()) {
        if (error && error->isEmpty())
            *error = QStringLiteral("The page is not in the file.");
        return false;
    }
    pages[page] = image;
    return SaveMultiPageTiff(path, pages, {}, error);
}

} // namespace zqx::documents
