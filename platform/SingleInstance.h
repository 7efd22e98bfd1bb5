#pragma once
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace zqx::platform {

// One running instance per key (the main program uses one key per user in
// cloud mode, where many users share the computer).
//
// The first instance holds a lock file and listens on a local socket, both
// in the user's runtime folder; a later start with the same key finds the
// lock taken and asks the first, over the socket, to come forward. The lock
// belongs to the process: when it ends, crashed or not, the lock goes with
// it and the next start becomes the first instance again.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and starts listening. True when this is the only
    // instance of the key; false when another holds it (or the lock file
    // cannot be made at all, which is treated the same way).
    bool tryAcquire();
    bool isPrimary() const { return m_primary; }

    // From a later instance: asks the first one to come forward. True when
    // the first instance received the request within the time limit.
    bool activatePrimary(int timeLimitMs = 3000);

    // Folder of the lock and the socket: the runtime folder of the user
    // (XDG_RUNTIME_DIR), else privateFolderIn the temporary folder, else a
    // folder under the user's data home; never a folder others can write.
    static QString runtimeFolder();
    // "zqx-<uid>" in `base`, made owner-only if missing; empty when the name
    // is taken by anything but a folder of this user (a link, another user's).
    static QString privateFolderIn(const QString &base);
    QString lockFilePath() const;
    QString serverName() const;

Q_SIGNALS:
    // The first instance was asked to come forward by a later start.
    void activationRequested();

private:
    void onNewConnection();

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_primary = false;
};

} // namespace zqx::platform
