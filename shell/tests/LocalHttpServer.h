/*
 * Serves set pages to tests through a loopback QTcpServer. setPage fills a table keyed by path,
 * and url and base give addresses on the port chosen at listen time. answer parses each request
 * once its headers are complete, counts it, records its user agent and writes a reply that closes
 * the connection.
 */
#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A tiny HTTP server on the loopback address for the web checks' tests: each
// path answers with the status and body given; any other path with 404. It
// runs in the test's thread, so it answers while the code under test waits in
// its own event loop.
class LocalHttpServer : public QObject
{
public:
    LocalHttpServer()
    {
        // No port is given, so the system picks a free one; serverPort reports it for url() and
        // base().
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, since one signal may stand for several.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    void setPage(const QString &path, const QByteArray &body, int status = 200)
    {
        m_pages.insert(path, {status, body});
    }
    QUrl url(const QString &path = QString()) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path));
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    int requests() const { return m_requests; }
    QByteArray lastUserAgent() const { return m_userAgent; }

    // A loopback address where nothing listens.
    static QUrl unreachable(const QString &path = QString())
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        // Binds a free port and closes it again, so connections to that port are refused.
        const quint16 port = probe.serverPort();
        probe.close();
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(path));
    }

private:
    void answer(QTcpSocket *socket)
    {
        // Data is buffered per socket until the blank line that ends the headers; any request body
        // is ignored.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        ++m_requests;
        const QList<QByteArray> lines = buffer.split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        // The request target minus its first slash: "GET /version_info.json HTTP/1.1" gives
        // "version_info.json", the form that setPage keys use.
        const QString path = QString::fromLatin1(first.value(1)).mid(1);
        for (const QByteArray &line : lines)
            if (line.toLower().startsWith("user-agent:"))
                m_userAgent = line.mid(11).trimmed();
        m_buffers.remove(socket);
        const auto page = m_pages.value(path, {404, QByteArray("not found")});
        // Content-Length and "Connection: close" let the client finish its read. The socket is
        // then closed, and deleted once it disconnects.
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(page.first) + (page.first == 200 ? " OK" : " Error")
            + "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(page.second.size())
            + "\r\nConnection: close\r\n\r\n" + page.second;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, QPair<int, QByteArray>> m_pages;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    int m_requests = 0;
    QByteArray m_userAgent;
};
