/*
 * Tests the error reports written by zqx::MyLogException. Each call writes a text file into the
 * ERRORLOG folder under the user data folder and returns that file's path. Each test runs inside a
 * ScopedUserDataDir. The helpers read a report back as lines and pick out the bracketed address
 * from each stack-frame line. The tests check the file name and layout (an optional header and
 * rule, then a "Class: message" line, a rule and the frame lines) and the class name shown for
 * several failure kinds. They also check that the stack is the one taken at the throw site, that
 * reports written in the same millisecond get distinct files, and that a failed write raises
 * zqx::Error.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/app/ErrorReport.h"
#include "core/app/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <stdexcept>
#include <vector>

namespace testfailures {
// Declared in its own namespace so the report has to show the fully qualified name
// "testfailures::CustomFailure".
class CustomFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
} // namespace testfailures

namespace {

// Reports use this 28-dash rule as the line under the header and under the "Class: message" line.
const QString kRule(28, QLatin1Char('-'));

// Results are written to this volatile so that the recursion's work and the out-of-range vector
// read are not optimised away.
volatile int g_sink = 0;

// Kept out of line so the throw happens in a frame of its own.
[[gnu::noinline]] void throwError(const QString &message)
{
    throw zqx::Error(message);
}

// Each level returns into itself at the same address, so the throw site's
// stack shows that address once per level.
[[gnu::noinline]] int recurseThenThrow(int depth)
{
    if (depth == 0)
        throw std::runtime_error("deep");
    // The addition after the call means the call is not a tail call, so each level keeps its own
    // return address on the stack.
    const int r = recurseThenThrow(depth - 1);
    g_sink = g_sink + r;
    return r + 1;
}

// Returns an empty list when the file cannot be opened, so callers' value(0) yields an empty
// string and the comparison fails rather than crashing. The empty piece left by a final newline is
// dropped.
QStringList reportLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

const QRegularExpression &frameLine()
{
    // A frame line holds two 16-digit uppercase hex numbers: one in parentheses, then one in
    // brackets. Only the bracketed one (group 2) is used for counting runs.
    static const QRegularExpression form(QStringLiteral(R"(^\(([0-9A-F]{16})\) \[([0-9A-F]{16})\]$)"));
    return form;
}

// The longest run of one and the same frame address in a report's stack.
int longestRunOfOneAddress(const QString &path)
{
    QStringList addresses;
    for (const QString &line : reportLines(path)) {
        const QRegularExpressionMatch m = frameLine().match(line);
        if (m.hasMatch())
            addresses << m.captured(2);
    }
    int longest = 0;
    for (int i = 0, run = 0; i < addresses.size(); ++i) {
        // Example: the addresses A, B, B, B, C give runs of 1, 1, 2, 3, 1, so the longest run is
        // 3.
        run = (i > 0 && addresses[i] == addresses[i - 1]) ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// Takes a std::exception so that the exception overload is chosen, not the overload that takes a
// class name and a message as text.
QString reportFor(const std::exception &e, const QString &header)
{
    return zqx::MyLogException(e, header);
}

} // namespace

class TestErrorReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reportHasNameAndLayout_data()
    {
        QTest::addColumn<QString>("header");
        QTest::newRow("with header") << QStringLiteral("TMainForm.AppException: btnSaveClick");
        // Without a header, the report starts directly with the "Class: message" line.
        QTest::newRow("without header") << QString();
    }
    void reportHasNameAndLayout()
    {
        QFETCH(QString, header);
        zqx::test::ScopedUserDataDir dir;
        QString path;
        try {
            throwError(QStringLiteral("Disk full"));
        } catch (const zqx::Error &e) {
            path = zqx::MyLogException(e, header);
        }

        const QFileInfo info(path);
        // dir.path() ends with a slash, so one is appended to the absolute path before comparing.
        QCOMPARE(info.absolutePath() + QLatin1Char('/'), dir.path() + QStringLiteral("ERRORLOG/"));
        const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        // The expected name is the program's base name, then seven dash-separated date and time
        // fields ending in three-digit milliseconds, then ".txt".
        const QRegularExpression name(QLatin1Char('^') + QRegularExpression::escape(base)
                                      + QStringLiteral(R"(-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d-\d{3}\.txt$)"));
        QVERIFY2(name.match(info.fileName()).hasMatch(), qPrintable(info.fileName()));

        QStringList lines = reportLines(path);
        // A header adds two lines at the top, the header text and a rule, which are removed here
        // so the checks below apply to both rows.
        if (!header.isEmpty()) {
            QVERIFY(lines.size() > 2);
            QCOMPARE(lines.takeFirst(), header);
            QCOMPARE(lines.takeFirst(), kRule);
        }
        QVERIFY(lines.size() > 2);
        QCOMPARE(lines[0], QStringLiteral("zqx::Error: Disk full"));
        QCOMPARE(lines[1], kRule);
        // Every line after the second rule must be a frame line.
        for (int i = 2; i < lines.size(); ++i)
            QVERIFY2(frameLine().match(lines[i]).hasMatch(), qPrintable(lines[i]));
    }

    void classNameIsTheFailuresOwn()
    {
        zqx::test::ScopedUserDataDir dir;
        QStringList firstLines;
        try {
            throw testfailures::CustomFailure("custom");
        } catch (const std::exception &e) {
            firstLines << reportLines(reportFor(e, {})).value(0);
        }
        try {
            std::vector<int> empty;
            g_sink = empty.at(3);
        } catch (const std::exception &e) {
            // section keeps the class and the first part of the library's message, up to the next
            // ": ", so the index details after it do not affect the comparison.
            firstLines << reportLines(reportFor(e, {})).value(0).section(QStringLiteral(": "), 0, 1);
        }
        try {
            throw zqx::RangeError(QStringLiteral("too long"));
        } catch (const std::exception &e) {
            firstLines << reportLines(reportFor(e, {})).value(0);
        }
        // This overload takes the class name and the message as plain text, for failures that are
        // not C++ exceptions.
        firstLines << reportLines(zqx::MyLogException(QStringLiteral("EAccessViolation"),
                                                      QStringLiteral("Access violation at address 0"), {}))
                          .value(0);
        QCOMPARE(firstLines, (QStringList{QStringLiteral("testfailures::CustomFailure: custom"),
                                          QStringLiteral("std::out_of_range: vector::_M_range_check"),
                                          QStringLiteral("zqx::RangeError: too long"),
                                          QStringLiteral("EAccessViolation: Access violation at address 0")}));
    }

    void stackIsTakenWhereTheFailureWasRaised()
    {
        zqx::test::ScopedUserDataDir dir;
        QString path;
        try {
            g_sink = recurseThenThrow(6);
        } catch (const std::exception &e) {
            path = zqx::MyLogException(e, {});
        }
        // Depth 6 gives six levels that return into the same address, so a stack taken at the
        // throw shows at least five equal neighbours.
        QVERIFY2(longestRunOfOneAddress(path) >= 5, qPrintable(path));
    }

    // A failure that is not the one raised last must not get that one's stack.
    void otherFailuresDoNotBorrowTheLastThrowStack()
    {
        zqx::test::ScopedUserDataDir dir;
        try {
            g_sink = recurseThenThrow(6);
        } catch (const std::exception &) {
            // This exception is built inside the catch of a real throw but is never thrown itself.
            // Its report must still have frame lines, but not the deep stack from that throw.
            const std::runtime_error neverRaised("built, not raised");
            const QString path = zqx::MyLogException(neverRaised, {});
            QCOMPARE(reportLines(path).value(0), QStringLiteral("std::runtime_error: built, not raised"));
            QVERIFY(longestRunOfOneAddress(path) < 5);
            QVERIFY(reportLines(path).size() > 2);
        }
    }

    void reportsOfOneMomentDoNotOverwriteEachOther()
    {
        zqx::test::ScopedUserDataDir dir;
        // Forty reports in a tight loop mostly fall within the same millisecond, so they would
        // collide on name without numbering.
        constexpr int count = 40;
        QSet<QString> paths;
        for (int i = 0; i < count; ++i) {
            const std::runtime_error failure("report " + std::to_string(i));
            paths.insert(zqx::MyLogException(failure, {}));
        }
        QCOMPARE(paths.size(), count);
        QCOMPARE(QDir(dir.path() + QStringLiteral("ERRORLOG")).entryList(QDir::Files).size(), count);

        // A name ends with the millisecond field, optionally followed by a counter without a
        // leading zero, as in "-123.txt" and then "-123-1.txt".
        const QRegularExpression numbered(QStringLiteral(R"(-\d{3}(-[1-9]\d*)?\.txt$)"));
        QSet<QString> messages;
        for (const QString &path : paths) {
            QVERIFY2(numbered.match(path).hasMatch(), qPrintable(path));
            messages.insert(reportLines(path).value(0));
        }
        // Forty distinct first lines show that no report overwrote another.
        QCOMPARE(messages.size(), count);
        QVERIFY(messages.contains(QStringLiteral("std::runtime_error: report 0")));
        QVERIFY(messages.contains(QStringLiteral("std::runtime_error: report 39")));
    }

    void failureToWriteIsPassedOn()
    {
        zqx::test::ScopedUserDataDir dir;
        // A plain file named ERRORLOG takes the place where the report folder has to be created,
        // so writing the report fails.
        QFile blocker(dir.path() + QStringLiteral("ERRORLOG"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        const std::runtime_error failure("cannot be reported");
        // The failure to write comes out as zqx::Error instead of an empty path being returned.
        QVERIFY_THROWS_EXCEPTION(zqx::Error, zqx::MyLogException(failure, {}));
    }
};

ZQX_TEST_CLASS(TestErrorReport)
#include "tst_errorreport.moc"
