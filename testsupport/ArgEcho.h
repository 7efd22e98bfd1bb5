#pragma once
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace zqx::test {

// Sets up the test program zqx_argecho (testsupport/argecho) for the programs
// started while this object lives: where it records how it was started, and
// how long it lives. The settings travel in the environment, which every
// started program inherits; they are removed again on destruction.
class ArgEcho
{
public:
    explicit ArgEcho(const QString &recordFile);
    ~ArgEcho();
    ArgEcho(const ArgEcho &) = delete;
    ArgEcho &operator=(const ArgEcho &) = delete;

    // Path of zqx_argecho, beside the test executable.
    static QString program();

    ArgEcho &sleepMs(int ms);                  // -1: until killed
    ArgEcho &waitForFile(const QString &path); // until it exists
    ArgEcho &exitCode(int code);
    ArgEcho &ignoreTerm();                     // only SIGKILL ends it

    // The record, once the started program has written it; empty when none
    // came within the time limit.
    QJsonObject waitForRecord(int limitMs = 20000) const;
    // Its arguments (without the program name).
    QStringList waitForArgs(int limitMs = 20000) const;

private:
    QString m_recordFile;
};

} // namespace zqx::test
