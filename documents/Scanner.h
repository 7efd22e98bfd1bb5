#pragma once
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Scanning through SANE: the devices, one page from the glass, or every page
// in the feeder, and the scanned pages saved as JPG, PNG or one PDF.
namespace zqx::documents {

struct ScannerDevice
{
    QString name;   // SANE's device name
    QString label;  // vendor and model, as the list shows it
};

// The quick dialog's colour choices in order; the index is what the
// settings store ("Monochrome", "8 bit GrayScale", ...).
const QStringList &ScanColorChoices();
// 100 ... 1200 dots per inch.
const QList<int> &ScanResolutions();

struct ScanRequest
{
    QString device;
    int resolution = 250;
    int colorIndex = 0;
    bool feeder = false;  // take every page of the feeder
    bool duplex = false;
};

struct ScannerAbilities
{
    bool feeder = false;
    bool duplex = false;
};

class Scanner
{
public:
    Scanner();
    ~Scanner();
    Scanner(const Scanner &) = delete;
    Scanner &operator=(const Scanner &) = delete;

    bool isAvailable() const { return m_initialised; }
    QList<ScannerDevice> devices();
    ScannerAbilities abilities(const QString &device);
    // One page, or all pages of the feeder when the request says so. Empty
    // with `error` set when nothing could be scanned.
    QList<QImage> scan(const ScanRequest &request, QString *error);

private:
    bool m_initialised = false;
};

// Saves scanned pages: ".JPG" (quality 95) or ".PNG" (compression 9) the
// first page; ".PDF" every page, one to a page of the PDF.
bool SaveScannedPages(const QString &path, const QString &extension, const QList<QImage> &pages, int resolution);

} // namespace zqx::documents
