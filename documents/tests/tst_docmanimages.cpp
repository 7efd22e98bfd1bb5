/*
 * Tests the TIFF helpers, document combining and scanning, each in temporary folders. The TIFF
 * tests write small solid-colour pages and read them back. They also inject writers that fail or
 * drop pages, to check that the existing file survives. The combine tests open a test database
 * with one account, index files for it, and check both the index rows and the files left on disk.
 * The scan test uses SANE's test backend, configured once in initTestCase, and saves the scanned
 * pages as JPG or PDF.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "documents/DocumentCombine.h"
#include "documents/DocumentIndex.h"
#include "documents/Scanner.h"
#include "documents/TiffFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::documents;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// A solid page of the given size and colour, so a single pixel is enough to tell pages apart.
QImage page(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The one account, key 1234, under which the combine tests index documents.
const QStringList kAccount = {
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (1234, 'A', 'Baker', 'Ann')",
};

} // namespace

class TestDocManImages : public QObject
{
    Q_OBJECT
    // SANE reads its configuration folder once per process: one folder,
    // naming only the test backend, serves every scan of this class.
    QTemporaryDir m_saneConfig;

private Q_SLOTS:
    void initTestCase()
    {
        // dll.conf names only the test backend, and test.conf asks it for one device, so devices()
        // finds that scanner.
        QFile dll(m_saneConfig.filePath("dll.conf"));
        QVERIFY(dll.open(QIODevice::WriteOnly));
        dll.write("test\n");
        dll.close();
        QFile conf(m_saneConfig.filePath("test.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("number_of_devices 1\n");
        conf.close();
        // The trailing colon makes SANE also search its default folders after this one. The
        // variable is set here, before any test builds a Scanner.
        qputenv("SANE_CONFIG_DIR", m_saneConfig.path().toLocal8Bit() + ":");
    }

    void tiffPagesRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("three.TIF");
        // Three pages of different sizes show that each directory keeps its own size.
        QVERIFY(WriteTiffPages(path, {page(30, 20, Qt::red), page(20, 30, Qt::green), page(10, 10, Qt::blue)}));
        QCOMPARE(TiffPageCount(path), 3);
        const QList<QImage> pages = ReadTiffPages(path);
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages.at(1).size(), QSize(20, 30));
        QCOMPARE(QColor(pages.at(0).pixel(5, 5)), QColor(Qt::red));
        QCOMPARE(QColor(pages.at(2).pixel(5, 5)), QColor(Qt::blue));
        QString error;
        // A missing file returns no pages and sets the error.
        QVERIFY(ReadTiffPages(dir.filePath("missing.TIF"), &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }

    void editingOnePageKeepsTheOthers()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("three.TIF");
        QVERIFY(WriteTiffPages(path, {page(30, 20, Qt::red), page(20, 30, Qt::green), page(10, 10, Qt::blue)}));
        QString error;
        // Page 1 is replaced by an image of another size; the pages around it must keep their
        // colours.
        QVERIFY2(ReplaceTiffPage(path, 1, page(30, 20, Qt::yellow), &error), qPrintable(error));
        const QList<QImage> pages = ReadTiffPages(path);
        QCOMPARE(pages.size(), 3);
        QCOMPARE(QColor(pages.at(1).pixel(1, 1)), QColor(Qt::yellow));
        QCOMPARE(QColor(pages.at(2).pixel(1, 1)), QColor(Qt::blue));
        // The backup made for the save is gone after a good write.
        QVERIFY(!QFile::exists(dir.filePath("three._TIF")));
    }

    void failedWriteKeepsTheOldTiff()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.TIF");
        QVERIFY(WriteTiffPages(path, {page(10, 10, Qt::red), page(10, 10, Qt::green)}));
        // This writer leaves a partial file at the target and then fails. The save must remove
        // that file and rename the backup back.
        const TiffWriter failing = [](const QString &target, const QList<QImage> &, QString *why) {
            QFile f(target);
            f.open(QIODevice::WriteOnly);
            f.write("half");
            *why = QStringLiteral("disk full");
            return false;
        };
        QString error;
        QVERIFY(!SaveMultiPageTiff(path, {page(10, 10, Qt::blue)}, failing, &error));
        // The writer's own reason reaches the caller unchanged.
        QCOMPARE(error, QStringLiteral("disk full"));
        QCOMPARE(TiffPageCount(path), 2);
        QVERIFY(!QFile::exists(dir.filePath("old._TIF")));
        // A writer that claims success but leaves pages out counts as failed.
        const TiffWriter short_ = [](const QString &target, const QList<QImage> &pages, QString *why) {
            // Writes only the first of the pages and still reports success.
            return WriteTiffPages(target, pages.mid(0, 1), why);
        };
        QVERIFY(!SaveMultiPageTiff(path, {page(10, 10, Qt::blue), page(10, 10, Qt::blue)}, short_, &error));
        QCOMPARE(TiffPageCount(path), 2);
        // The first page is still red, so the old file was restored rather than the short one
        // kept.
        QCOMPARE(QColor(ReadTiffPages(path).at(0).pixel(1, 1)), QColor(Qt::red));
    }

    void combiningTwoJpgs_data()
    {
        QTest::addColumn<bool>("failWrite");
        QTest::newRow("written") << false;
        QTest::newRow("write fails") << true;
    }
    // When the writer fails, the test expects one message, all three rows, both JPGs kept and no
    // TIFF left behind. When it works, the two JPGs are replaced by one two-page TIFF with one
    // row, and the PNG stays.
    void combiningTwoJpgs()
    {
        QFETCH(bool, failWrite);
        TestDatabase db{TestDatabase::BaseSchema{}, kAccount};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        DocumentIndex index(db.connectionName());
        QVERIFY(page(40, 30, Qt::red).save(folder + "1234_A.JPG", "JPG"));
        QVERIFY(page(40, 30, Qt::blue).save(folder + "1234_B.JPG", "JPG"));
        QVERIFY(page(40, 30, Qt::green).save(folder + "1234_C.PNG", "PNG"));
        index.addRow(1234, "Ann Baker", "1234_A.JPG", "A");
        index.addRow(1234, "Ann Baker", "1234_B.JPG", "B");
        index.addRow(1234, "Ann Baker", "1234_C.PNG", "C");
        CombineRequest request;
        request.folder = folder;
        request.accountKey = 1234;
        request.accountName = "Ann Baker";
        request.listRows = index.list(1234, {});
        // Only A and B are combined; C is listed as left out and must survive.
        request.combined = {{QImage(folder + "1234_A.JPG"), "1234_A.JPG"}, {QImage(folder + "1234_B.JPG"), "1234_B.JPG"}};
        request.leftFiles = {"1234_C.PNG"};
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        TiffWriter writer;
        if (failWrite)
            writer = [](const QString &, const QList<QImage> &, QString *why) {
                *why = QStringLiteral("injected");
                return false;
            };
        const CombineResult result = CombineDocuments(index, request, writer);
        const QList<DocumentRow> rows = index.list(1234, {});
        if (failWrite) {
            QVERIFY(!result.ok);
            QCOMPARE(messages.requests().size(), 1);
            QVERIFY(messages.requests().first().text.startsWith("Could not save "));
            QCOMPARE(rows.size(), 3);
            QVERIFY(QFile::exists(folder + "1234_A.JPG"));
            QVERIFY(QFile::exists(folder + "1234_B.JPG"));
            QCOMPARE(QDir(folder).entryList({"*.TIF"}, QDir::Files).size(), 0);
            return;
        }
        QVERIFY(result.ok);
        QCOMPARE(rows.size(), 2);
        QVERIFY(!QFile::exists(folder + "1234_A.JPG"));
        QVERIFY(!QFile::exists(folder + "1234_B.JPG"));
        QVERIFY(QFile::exists(folder + "1234_C.PNG"));
        QCOMPARE(TiffPageCount(folder + result.targetName), 2);
        const DocumentRow tiff = index.row(result.newPk);
        QCOMPARE(tiff.imageName, result.targetName);
        QVERIFY(tiff.caption.startsWith("Combined "));
    }

    void removingEveryPageDeletesTheDocument()
    {
        TestDatabase db{TestDatabase::BaseSchema{}, kAccount};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        DocumentIndex index(db.connectionName());
        QVERIFY(WriteTiffPages(folder + "1234_T.TIF", {page(10, 10, Qt::red), page(10, 10, Qt::green)}));
        index.addRow(1234, "Ann Baker", "1234_T.TIF", "T");
        CombineRequest request;
        request.folder = folder;
        request.accountKey = 1234;
        request.existingTiff = "1234_T.TIF";
        request.listRows = index.list(1234, {});
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        // Naming an existing TIFF with no combined pages removes both its row and its file.
        QVERIFY(CombineDocuments(index, request).ok);
        QVERIFY(index.list(1234, {}).isEmpty());
        QVERIFY(!QFile::exists(folder + "1234_T.TIF"));
    }

    void scanWithTheTestBackend_data()
    {
        QTest::addColumn<bool>("feeder");
        QTest::addColumn<QString>("ext");
        QTest::newRow("one page to JPG") << false << ".JPG";
        QTest::newRow("the feeder to one PDF") << true << ".PDF";
    }
    // Colour index 3 asks for Color mode, here at 100 dpi. The feeder row expects more than one
    // page and the glass row exactly one.
    void scanWithTheTestBackend()
    {
        QFETCH(bool, feeder);
        QFETCH(QString, ext);
        {
            Scanner scanner;
            QVERIFY(scanner.isAvailable());
            const QList<ScannerDevice> devices = scanner.devices();
            QVERIFY(!devices.isEmpty());
            // The test backend's device names start with "test".
            QVERIFY(devices.first().name.startsWith("test"));
            const ScannerAbilities can = scanner.abilities(devices.first().name);
            QVERIFY(can.feeder);
            ScanRequest request;
            request.device = devices.first().name;
            request.resolution = 100;
            request.colorIndex = 3;
            request.feeder = feeder;
            QString error;
            const QList<QImage> pages = scanner.scan(request, &error);
            QVERIFY2(!pages.isEmpty(), qPrintable(error));
            QCOMPARE(pages.size() > 1, feeder);
            QTemporaryDir out;
            const QString path = out.filePath("scan" + ext);
            QVERIFY(SaveScannedPages(path, ext, pages, request.resolution));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            if (ext == ".PDF") {
                QVERIFY(bytes.startsWith("%PDF"));
                // PDF pages are counted as "/Type /Page" followed by a newline, carriage return or
                // space, or as "/Type/Page" followed by a newline. This way "/Type /Pages" does
                // not count.
                QCOMPARE(int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page ")
                             + bytes.count("/Type/Page\n")),
                         int(pages.size()));
            } else {
                // JPG output must load back as an image.
                QVERIFY(!QImage(path).isNull());
            }
        }
    }
};

ZQX_TEST_CLASS(TestDocManImages)
#include "tst_docmanimages.moc"
