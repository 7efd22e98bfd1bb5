/*
 * Drives scanners through the SANE library and turns what they send into images. A Scanner
 * initialises SANE when it is built and shuts it down when it is destroyed, so devices, abilities
 * and scan only work while one is alive. A scan opens the device and sets mode, bit depth,
 * resolution and source through the option helpers. It then starts and reads one frame per page,
 * until the feeder is empty or a single page has been taken. SaveScannedPages writes the images
 * either as a JPG or PNG of the first page or as a PDF holding every page.
 */
#include "Scanner.h"

#include <QFile>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstring>

namespace zqx::documents {

namespace {

// The option's index by name, or -1.
int optionIndex(SANE_Handle handle, const char *name)
{
    // Option 0 in SANE describes the option count, so the search starts at 1. It stops when the
    // backend returns no descriptor, which happens past the last option.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(handle, i);
        if (!d)
            return -1;
        if (d->name && std::strcmp(d->name, name) == 0)
            return i;
    }
}

// Returns the values a string-list option allows, in the backend's order. An index of 0 or less,
// or any other constraint type, gives an empty list.
QStringList stringChoices(SANE_Handle handle, int index)
{
    QStringList list;
    const SANE_Option_Descriptor *d = index > 0 ? sane_get_option_descriptor(handle, index) : nullptr;
    if (d && d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
        for (const SANE_String_Const *s = d->constraint.string_list; *s; ++s)
            list.append(QString::fromUtf8(*s));
    return list;
}

void setString(SANE_Handle handle, const char *name, const QString &value)
{
    const int index = optionIndex(handle, name);
    if (index < 0)
        return;
    // The terminating zero is added explicitly, and the buffer is grown with zeros up to the
    // option's declared size, so the buffer is never smaller than what the option declares.
    QByteArray bytes = value.toUtf8();
    bytes.append('\0');
    const SANE_Option_Descriptor *d = sane_get_option_descriptor(handle, index);
    if (d && d->size > bytes.size())
        bytes.resize(d->size, '\0');
    sane_control_option(handle, index, SANE_ACTION_SET_VALUE, bytes.data(), nullptr);
}

void setNumber(SANE_Handle handle, const char *name, int value)
{
    const int index = optionIndex(handle, name);
    if (index < 0)
        return;
    const SANE_Option_Descriptor *d = sane_get_option_descriptor(handle, index);
    // Fixed-point options take SANE_FIX of the value, so 300 becomes 300 × 65536. Integer options
    // take the value unchanged.
    SANE_Word word = d && d->type == SANE_TYPE_FIXED ? SANE_FIX(double(value)) : SANE_Word(value);
    sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &word, nullptr);
}

// Picks the first source whose lower-cased name contains "feeder" or "adf" and whose mention of
// "duplex" matches the flag. For example, "ADF Duplex" answers duplex=true but not duplex=false.
// Returns an empty string when nothing matches.
QString feederSource(const QStringList &sources, bool duplex)
{
    for (const QString &s : sources) {
        const QString l = s.toLower();
        const bool feeder = l.contains(QLatin1String("feeder")) || l.contains(QLatin1String("adf"));
        if (feeder && l.contains(QLatin1String("duplex")) == duplex)
            return s;
    }
    return {};
}

// Reads one started frame to its end and converts it to RGB32. On failure it returns a null image
// with error set.
QImage readFrame(SANE_Handle handle, QString *error)
{
    SANE_Parameters p{};
    if (sane_get_parameters(handle, &p) != SANE_STATUS_GOOD || p.bytes_per_line <= 0) {
        *error = QStringLiteral("The scanner did not say what it sends.");
        return {};
    }
    QByteArray data;
    // Data arrives in chunks of up to 64 KiB. Any bytes a call returns are appended before its
    // status is looked at.
    SANE_Byte buffer[65536];
    for (;;) {
        SANE_Int length = 0;
        const SANE_Status status = sane_read(handle, buffer, sizeof buffer, &length);
        if (length > 0)
            data.append(reinterpret_cast<const char *>(buffer), length);
        if (status == SANE_STATUS_EOF)
            break;
        if (status != SANE_STATUS_GOOD) {
            *error = QString::fromUtf8(sane_strstatus(status));
            return {};
        }
    }
    // When the backend gives no line count in advance, the count follows from the bytes read:
    // 30,000 bytes at 300 bytes per line give 100 lines.
    const int lines = p.lines > 0 ? p.lines : int(data.size() / p.bytes_per_line);
    const int w = p.pixels_per_line;
    QImage image(w, lines, QImage::Format_RGB32);
    for (int y = 0; y < lines; ++y) {
        const auto *row = reinterpret_cast<const uchar *>(data.constData()) + qsizetype(y) * p.bytes_per_line;
        // A row that the received data does not fully cover is left unfilled, and the conversion
        // stops there.
        if ((qsizetype(y) + 1) * p.bytes_per_line > data.size())
            break;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0;
            if (p.format == SANE_FRAME_RGB) {
                // 16-bit samples take two bytes each, and only the second byte of every sample is
                // kept. A pixel therefore spans 6 bytes in colour and 2 in gray.
                if (p.depth == 16) {
                    r = row[x * 6 + 1]; g = row[x * 6 + 3]; b = row[x * 6 + 5];
                } else {
                    r = row[x * 3]; g = row[x * 3 + 1]; b = row[x * 3 + 2];
                }
            } else if (p.depth == 1) {
                // One bit per pixel, most significant bit first. Pixel 10 is bit 0x20 of byte 1; a
                // set bit gives black and a clear bit gives white.
                r = g = b = (row[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
            } else if (p.depth == 16) {
                r = g = b = row[x * 2 + 1];
            } else {
                r = g = b = row[x];
            }
            out[x] = qRgb(r, g, b);
        }
    }
    return image;
}

} // namespace

// The index into this list is request.colorIndex in scan. 0 selects Lineart, 1 and 2 select Gray,
// and 3 and 4 select Color; 2 and 4 also ask for 16 bits. 5 leaves the device's mode alone.
const QStringList &ScanColorChoices()
{
    static const QStringList choices = {"Monochrome", "8 bit GrayScale", "16 bit GrayScale",
                                        "Full Color", "16 bit Full Color", "Other"};
    return choices;
}

const QList<int> &ScanResolutions()
{
    static const QList<int> list = {100, 150, 200, 250, 300, 400, 500, 600, 750, 900, 1200};
    return list;
}

// m_initialised records whether sane_init succeeded. Every later call checks it, and the
// destructor calls sane_exit only when it is true.
Scanner::Scanner()
{
    SANE_Int version = 0;
    m_initialised = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
}

Scanner::~Scanner()
{
    if (m_initialised)
        sane_exit();
}

// SANE_TRUE asks SANE for local devices only. Each device is listed with SANE's name and a label
// made of vendor, a space and model. The list is empty when SANE is not initialised or the query
// fails.
QList<ScannerDevice> Scanner::devices()
{
    QList<ScannerDevice> list;
    const SANE_Device **found = nullptr;
    if (!m_initialised || sane_get_devices(&found, SANE_TRUE) != SANE_STATUS_GOOD || !found)
        return list;
    for (int i = 0; found[i]; ++i)
        list.append({QString::fromUtf8(found[i]->name),
                     QString::fromUtf8(found[i]->vendor) + QLatin1Char(' ') + QString::fromUtf8(found[i]->model)});
    return list;
}

// Opens the device just long enough to read its source choices. A device that cannot be opened
// reports neither feeder nor duplex.
ScannerAbilities Scanner::abilities(const QString &device)
{
    ScannerAbilities a;
    SANE_Handle handle = nullptr;
    if (!m_initialised || sane_open(device.toUtf8().constData(), &handle) != SANE_STATUS_GOOD)
        return a;
    const QStringList sources = stringChoices(handle, optionIndex(handle, SANE_NAME_SCAN_SOURCE));
    a.feeder = !feederSource(sources, false).isEmpty();
    a.duplex = !feederSource(sources, true).isEmpty();
    sane_close(handle);
    return a;
}

QList<QImage> Scanner::scan(const ScanRequest &request, QString *error)
{
    QList<QImage> pages;
    SANE_Handle handle = nullptr;
    if (!m_initialised || sane_open(request.device.toUtf8().constData(), &handle) != SANE_STATUS_GOOD) {
        *error = QStringLiteral("The scanner could not be opened.");
        return pages;
    }
    const QStringList modes = stringChoices(handle, optionIndex(handle, SANE_NAME_SCAN_MODE));
    QString mode;
    switch (request.colorIndex) {
    case 0: mode = QStringLiteral("Lineart"); break;
    case 1: case 2: mode = QStringLiteral("Gray"); break;
    case 3: case 4: mode = QStringLiteral("Color"); break;
    default: break;
    }
    // The mode is set only when the device offers that exact name; otherwise the device keeps its
    // current mode.
    if (!mode.isEmpty() && modes.contains(mode))
        setString(handle, SANE_NAME_SCAN_MODE, mode);
    if (request.colorIndex == 2 || request.colorIndex == 4)
        setNumber(handle, SANE_NAME_BIT_DEPTH, 16);
    // Resolution is always sent; setNumber does nothing when the device has no such option.
    setNumber(handle, SANE_NAME_SCAN_RESOLUTION, request.resolution);
    const QStringList sources = stringChoices(handle, optionIndex(handle, SANE_NAME_SCAN_SOURCE));
    // With the feeder and no matching source, the source is left as it was. Without the feeder,
    // the first listed source is chosen.
    if (request.feeder) {
        const QString source = feederSource(sources, request.duplex);
        if (!source.isEmpty())
            setString(handle, SANE_NAME_SCAN_SOURCE, source);
    } else if (!sources.isEmpty()) {
        setString(handle, SANE_NAME_SCAN_SOURCE, sources.first());
    }
    for (;;) {
        const SANE_Status status = sane_start(handle);
        // Running out of paper after at least one page ends a feeder run normally. On the very
        // first start, the same status is reported as an error.
        if (status == SANE_STATUS_NO_DOCS && !pages.isEmpty())
            break;
        if (status != SANE_STATUS_GOOD) {
            *error = QString::fromUtf8(sane_strstatus(status));
            break;
        }
        // A read failure keeps the pages already taken and stops the run.
        const QImage page = readFrame(handle, error);
        if (page.isNull())
            break;
        pages.append(page);
        if (!request.feeder)
            break;
    }
    // Once the device has been opened, it is cancelled and closed on every path.
    sane_cancel(handle);
    sane_close(handle);
    // Returning any page clears the error, so a feeder run that stops part-way still counts as a
    // success.
    if (!pages.isEmpty())
        error->clear();
    return pages;
}

// The extension is compared in upper case, and anything other than .JPG or .PNG is written as PDF.
// JPG and PNG keep only the first page.
bool SaveScannedPages(const QString &path, const QString &extension, const QList<QImage> &pages, int resolution)
{
    if (pages.isEmpty())
        return false;
    const QString ext = extension.toUpper();
    if (ext == QLatin1String(".JPG") || ext == QLatin1String(".PNG")) {
        QImageWriter writer(path, ext == QLatin1String(".JPG") ? "jpeg" : "png");
        if (ext == QLatin1String(".JPG"))
            writer.setQuality(95);
        else
            writer.setCompression(9);
        return writer.write(pages.first());
    }
    QPdfWriter pdf(path);
    // A resolution of 0 or less falls back to 150 dots per inch.
    pdf.setResolution(resolution > 0 ? resolution : 150);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QImage &page = pages.at(i);
        // Each PDF page gets the image's size in inches at the PDF's resolution, so pixels map one
        // to one. For example, 850 × 1100 pixels at 100 dpi give an 8.5 × 11 inch page.
        const QSizeF inches(page.width() / double(pdf.resolution()), page.height() / double(pdf.resolution()));
        // The size is set before begin or newPage, because those calls take it for the page they
        // open.
        pdf.setPageSize(QPageSize(inches, QPageSize::Inch));
        if (i == 0) {
            if (!painter.begin(&pdf))
                return false;
        } else if (!pdf.newPage()) {
            return false;
        }
        painter.drawImage(QRect(0, 0, page.width(), page.height()), page);
    }
    painter.end();
    // Success is judged by a non-empty file once the painter has finished.
    return QFile(path).size() > 0;
}

} // namespace zqx::documents
