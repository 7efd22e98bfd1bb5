#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

class QSslSocket;

// A small HTTPS server on 127.0.0.1 for the web-service tests. Its
// certificates come from a certificate authority made for the test run with
// the openssl tool; the client trusts that authority through the "Trusted
// Certificates" setting, never by switching verification off.
namespace zqx::test {

struct TestCertificates
{
    QString caFile;          // the test authority (PEM), what the client trusts
    QString foreignCaFile;   // another authority nobody trusts
    QSslCertificate server;  // for 127.0.0.1, signed by the test authority
    QSslKey serverKey;
    QSslCertificate foreign; // for 127.0.0.1, signed by the foreign authority
    QSslKey foreignKey;
    QString error;           // why they could not be made
};
// Made once per test process.
const TestCertificates &testCertificates();
// Points the web services' "Trusted Certificates" setting at the test authority.
void trustTestAuthority();

class FakeHttpsServer : public QTcpServer
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent
        QMap<QByteArray, QByteArray> headers; // names lower-cased
        QByteArray body;
    };
    struct Reply
    {
        enum class Kind { Respond, Drop, Stall };
        Kind kind = Kind::Respond;
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        QByteArray contentType = "text/plain";
        QByteArray location; // a Location header when set
    };

    // `foreignCertificate`: serve the certificate nobody trusts.
    explicit FakeHttpsServer(bool foreignCertificate = false);

    // Accepts connections but never begins TLS (a server that hangs before
    // the request can be sent).
    bool silent = false;

    quint16 port() const { return serverPort(); }
    QString hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

    // Replies in order; when none is left the default one answers.
    QList<Reply> replies;
    Reply defaultReply;

    QList<Request> requests;
    int connections = 0;

    static Reply respond(int status, const QByteArray &reason, const QByteArray &body,
                         const QByteArray &contentType = "text/plain");
    static Reply drop();
    static Reply stall();

    // The decoded value of `key` in a form-encoded query ("+" is a blank).
    static QString queryValue(const QByteArray &target, const QByteArray &key);
    static QList<QByteArray> queryKeys(const QByteArray &target);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void readFrom(QSslSocket *socket);
    bool m_foreign = false;
    QMap<QSslSocket *, QByteArray> m_buffers;
    QList<QSslSocket *> m_stalled;
};

} // namespace zqx::test
