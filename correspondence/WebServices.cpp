/*
 * Reads the web-service settings from the per-user registry section and turns them into service
 * addresses and a TLS configuration. postAndWait runs one POST synchronously: a local event loop
 * waits while a single timer first limits the connection and then the silence between reply
 * chunks. A redirect check keeps the request on its original site, and all results are gathered
 * into an HttpOutcome. isSocketError then sorts that outcome for the retry decision in the SMS
 * sender.
 */
#include "correspondence/WebServices.h"

#include "core/app/Errors.h"
#include "core/app/Registry.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTimer>

namespace zqx::correspondence {

namespace {

QString setting(const char *name)
{
    QVariant value;
    GetRegistryData(rrUser, QLatin1String(WebServicesSection), QLatin1String(name), value);
    // A missing value leaves an invalid QVariant whose text is empty, and callers treat empty as
    // "not set".
    return value.toString().trimmed();
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(443) == b.port(443);
}

} // namespace

QUrl smsSendAddress()
{
    const QString host = setting("SMS Service Host");
    if (host.isEmpty())
        return {};
    // A ":port" in the setting is kept as typed.
    return QUrl(QStringLiteral("https://") + host + QStringLiteral("/api/send.php"));
}

QUrl aiProxyAddress()
{
    const QString host = setting("AI Proxy Host");
    if (host.isEmpty())
        return {};
    const bool hasPort = host.contains(QLatin1Char(':'));
    return QUrl(QStringLiteral("https://") + host + (hasPort ? QString() : QStringLiteral(":9443"))
                + QStringLiteral("/ai/query"));
}

QSslConfiguration webServiceTls()
{
    // Starting from the default configuration keeps the system's authorities, and
    // addCaCertificates adds to them.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QString extra = setting("Trusted Certificates");
    if (!extra.isEmpty()) {
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(extra, QSsl::Pem);
        // Both an unreadable file and a file with no PEM certificate give an empty list, and
        // either one raises the error.
        if (certificates.isEmpty())
            throw Error(QStringLiteral("The trusted certificates file \"%1\" holds no certificate.").arg(extra));
        tls.addCaCertificates(certificates);
    }
    return tls;
}

HttpOutcome postAndWait(QNetworkAccessManager &manager, const QNetworkRequest &request, const QByteArray &body,
                        const HttpLimits &limits)
{
    // The copy carries the redirect policy, so the caller's request is untouched. With
    // UserVerifiedRedirectPolicy, each redirect waits for redirectAllowed or an abort.
    QNetworkRequest r = request;
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    const QUrl origin = r.url();

    HttpOutcome outcome;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    bool redirectRefused = false;
    QPointer<QNetworkReply> reply = manager.post(r, body);

    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl &target) {
        if (sameOrigin(origin, origin.resolved(target))) {
            emit reply->redirectAllowed();
        } else {
            redirectRefused = true;
            reply->abort();
        }
    });
    // The connect limit runs until the request is sent, then the read limit
    // runs anew with every part of the reply.
    bool sent = false;
    QObject::connect(reply, &QNetworkReply::requestSent, &limit, [&] {
        sent = true;
        limit.start(limits.readMs);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &limit, [&] { limit.start(limits.readMs); });
    QObject::connect(&limit, &QTimer::timeout, reply, [&] {
        outcome.timedOut = true;
        reply->abort();
    });
    // The timer starts only after every connection is made. The isFinished check avoids entering a
    // loop whose finished signal has already fired.
    limit.start(limits.connectMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    limit.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status stays 0 when no HTTP reply came, for example when the connection was refused.
    outcome.status = status.isValid() ? status.toInt() : 0;
    outcome.statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    outcome.error = reply->error();
    outcome.body = reply->readAll();
    // A time limit wins over a refused redirect, since both end in an abort. `sent` tells whether
    // the limit that ran out was the connect limit or the read limit.
    if (outcome.timedOut)
        outcome.errorText = sent ? QStringLiteral("Read timed out.") : QStringLiteral("Connection timed out.");
    else if (redirectRefused)
        outcome.errorText = QStringLiteral("Redirect to another site refused.");
    else if (outcome.error != QNetworkReply::NoError)
        outcome.errorText = reply->errorString();
    // The error text of a reply may name its address, whose query may carry
    // credentials: an address is never passed on.
    static const QRegularExpression address(QStringLiteral("[a-zA-Z][a-zA-Z0-9+.-]*://\\S*"));
    outcome.errorText.replace(address, QStringLiteral("the service"));
    // The reply is deleted once control returns to an event loop, after its body has been copied
    // into the outcome.
    reply->deleteLater();
    return outcome;
}

bool isSocketError(const HttpOutcome &outcome)
{
    // A time limit counts as a socket error even though the reply's error is
    // OperationCanceledError. A refused redirect has the same error without timedOut and does not
    // count, and neither do TLS errors or HTTP statuses.
    if (outcome.timedOut)
        return true;
    switch (outcome.error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

} // namespace zqx::correspondence
