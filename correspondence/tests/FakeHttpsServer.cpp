#include "FakeHttpsServer.h"

#include "core/app/Registry.h"
#include "correspondence/WebServices.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QUrl>

namespace zqx::test {

namespace {

// openssl is found on the PATH; its merged output goes into `error`. A program that fails to start
// also fails here, because waitForFinished returns false, and so does a run over sixty seconds.
bool run(const QString &dir, const QStringList &arguments, QString &error)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QStringLiteral("openssl %1: %2").arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An authority `name` and a server certificate for 127.0.0.1 signed by it.
bool makeAuthority(const QString &dir, const QString &name, QString &error)
{
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    QFile ext(dir + QLatin1Char('/') + name + QStringLiteral("-ext.cnf"));
    if (!ext.open(QIODevice::WriteOnly))
        return false;
    ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
              "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n");
    ext.close();
    // Three steps in order: a self-signed authority, a server key with its signing request, then
    // the request signed by the authority. The chain stops at the first failure, whose message
    // stays in `error`. The server certificate's two days lie inside the authority's three.
    return run(dir,
               QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                   + QStringList{QStringLiteral("-keyout"), name + QStringLiteral("-ca.key"), QStringLiteral("-out"),
                                 name + QStringLiteral("-ca.pem"), QStringLiteral("-days"), QStringLiteral("3"),
                                 QStringLiteral("-subj"), QStringLiteral("/CN=") + name + QStringLiteral(" Test CA"),
                                 QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                 QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
               error)
           && run(dir,
                  QStringList{QStringLiteral("req")} + ec
                      + QStringList{QStringLiteral("-keyout"), name + QStringLiteral("-server.key"),
                                    QStringLiteral("-out"), name + QStringLiteral("-server.csr"),
                                    QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
                  error)
           && run(dir,
                  {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                   name + QStringLiteral("-server.csr"), QStringLiteral("-CA"), name + QStringLiteral("-ca.pem"),
                   QStringLiteral("-CAkey"), name + QStringLiteral("-ca.key"), QStringLiteral("-CAcreateserial"),
                   QStringLiteral("-out"), name + QStringLiteral("-server.pem"), QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-extfile"), name + QStringLiteral("-ext.cnf")},
                  error);
}

TestCertificates makeCertificates()
{
    // The static folder lives for the whole process, since caFile's path is stored in the registry
    // and read long after this returns.
    static QTemporaryDir dir;
    TestCertificates c;
    const QString d = dir.path();
    // The foreign pair is not made when the trusted one fails, and `error` keeps the failing
    // command.
    if (!makeAuthority(d, QStringLiteral("trusted"), c.error) || !makeAuthority(d, QStringLiteral("foreign"), c.error))
        return c;
    c.caFile = d + QStringLiteral("/trusted-ca.pem");
    c.foreignCaFile = d + QStringLiteral("/foreign-ca.pem");
    c.server = QSslCertificate(readFile(d + QStringLiteral("/trusted-server.pem")));
    c.serverKey = QSslKey(readFile(d + QStringLiteral("/trusted-server.key")), QSsl::Ec);
    c.foreign = QSslCertificate(readFile(d + QStringLiteral("/foreign-server.pem")));
    c.foreignKey = QSslKey(readFile(d + QStringLiteral("/foreign-server.key")), QSsl::Ec);
    if (c.server.isNull() || c.serverKey.isNull() || c.foreign.isNull() || c.foreignKey.isNull())
        c.error = QStringLiteral("the test certificates could not be read");
    return c;
}

} // namespace

const TestCertificates &testCertificates()
{
    // Generated on the first call only; every server and trustTestAuthority share these
    // certificates.
    static const TestCertificates c = makeCertificates();
    return c;
}

void trustTestAuthority()
{
    SetRegistryData(rrUser, QLatin1String(correspondence::WebServicesSection), QStringLiteral("Trusted Certificates"),
                    testCertificates().caFile, rdString);
}

FakeHttpsServer::FakeHttpsServer(bool foreignCertificate)
    : m_foreign(foreignCertificate)
{
    // Port 0 lets the system pick a free port, and only the loopback address is listened on.
    listen(QHostAddress::LocalHost, 0);
}

FakeHttpsServer::Reply FakeHttpsServer::respond(int status, const QByteArray &reason, const QByteArray &body,
                                                const QByteArray &contentType)
{
    Reply r;
    r.status = status;
    r.reason = reason;
    r.body = body;
    r.contentType = contentType;
    return r;
}

FakeHttpsServer::Reply FakeHttpsServer::drop()
{
    Reply r;
    r.kind = Reply::Kind::Drop;
    return r;
}

FakeHttpsServer::Reply FakeHttpsServer::stall()
{
    Reply r;
    r.kind = Reply::Kind::Stall;
    return r;
}

// Keys are returned raw and in order; a pair without '=' gives the whole pair, since left(-1)
// returns all of it, e.g. "a=1&b" yields "a" and "b".
QList<QByteArray> FakeHttpsServer::queryKeys(const QByteArray &target)
{
    QList<QByteArray> keys;
    const qsizetype q = target.indexOf('?');
    if (q < 0)
        return keys;
    for (const QByteArray &pair : target.mid(q + 1).split('&'))
        keys << pair.left(pair.indexOf('='));
    return keys;
}

// The first pair with a matching key wins; '+' becomes a space before percent-decoding, so
// "a+b%2B" reads "a b+".
QString FakeHttpsServer::queryValue(const QByteArray &target, const QByteArray &key)
{
    const qsizetype q = target.indexOf('?');
    if (q < 0)
        return {};
    for (const QByteArray &pair : target.mid(q + 1).split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (pair.left(eq) == key) {
            QByteArray value = pair.mid(eq + 1);
            value.replace('+', ' ');
            return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
        }
    }
    return {};
}

void FakeHttpsServer::incomingConnection(qintptr descriptor)
{
    // Every accepted connection is counted, including silent ones and descriptors that fail.
    ++connections;
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // In silent mode the socket is accepted but the handshake never starts, so a client waits in
    // the TLS handshake; the socket stays a child of the server.
    if (silent)
        return;
    const TestCertificates &c = testCertificates();
    socket->setLocalCertificate(m_foreign ? c.foreign : c.server);
    socket->setPrivateKey(m_foreign ? c.foreignKey : c.serverKey);
    // The server never asks the client for a certificate.
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // The lambda uses only the socket's address, to drop its buffer and stalled entry, so a reused
    // address cannot inherit stale state.
    connect(socket, &QObject::destroyed, this, [this, socket] {
        m_buffers.remove(socket);
        m_stalled.removeAll(socket);
    });
    socket->startServerEncryption();
}

void FakeHttpsServer::readFrom(QSslSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    // A stalled socket keeps buffering but is never answered, and nothing is parsed until the
    // blank line ending the headers arrives.
    if (end < 0 || m_stalled.contains(socket))
        return;
    Request request;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    // Lines are split on '\n' and trimmed, which removes each '\r'; names are lowercased so the
    // content-length lookup ignores case.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    // Without Content-Length the body is empty. Otherwise the whole body must be buffered first,
    // e.g. headers ending at 100 with length 20 need 124 bytes.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < end + 4 + length)
        return;
    request.body = buffer.mid(end + 4, length);
    // Bytes past this request stay buffered for a further request on the same socket.
    buffer = buffer.mid(end + 4 + length);
    requests << request;

    // Queued replies are used one per request, in order, then defaultReply for every later
    // request.
    const Reply reply = replies.isEmpty() ? defaultReply : replies.takeFirst();
    switch (reply.kind) {
    case Reply::Kind::Drop:
        socket->abort();
        socket->deleteLater();
        return;
    case Reply::Kind::Stall:
        m_stalled << socket;
        return;
    case Reply::Kind::Respond:
        break;
    }
    // Each response closes the connection, so a socket serves one response.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    if (!reply.location.isEmpty())
        out += "Location: " + reply.location + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
    socket->write(out);
    socket->disconnectFromHost();
}

} // namespace zqx::test
