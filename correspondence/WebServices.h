#pragma once
#include <QByteArray>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkRequest;

// The outside web services of correspondence (the text-message service and
// the AI proxy): their addresses, the TLS every request uses, and one
// synchronous POST with time limits and redirects kept to the same site.
//
// Settings, section "Web Services" of the per-user settings:
//   "SMS Service Host"      host[:port] of the text-message service
//   "AI Proxy Host"         host of the AI proxy; port 9443 unless it names one
//   "Trusted Certificates"  optional PEM file of further certificate
//                           authorities to trust (a private proxy's, a test's);
//                           the system's authorities are always trusted, and
//                           the peer is always verified.
namespace zqx::correspondence {

inline constexpr char WebServicesSection[] = "Web Services";

// "https://" + host + "/api/send.php"; empty when no host is set.
QUrl smsSendAddress();
// "https://" + host + ":9443/ai/query"; empty when no host is set.
QUrl aiProxyAddress();

// TLS 1.2 or later, peer verified against the system's authorities and the
// trusted-certificates file. Raises zqx::Error when that file is set but
// holds no certificate.
QSslConfiguration webServiceTls();

struct HttpOutcome
{
    // NoError, or what went wrong: a transport failure, a time limit
    // (OperationCanceledError with timedOut), an HTTP status of 400 or more.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;     // the HTTP status when a reply came
    QString statusText; // its reason phrase
    QString errorText;  // the failure in words; never holds the address
    bool timedOut = false;
    QByteArray body;
};

struct HttpLimits
{
    int connectMs = 30000; // until the request is on its way
    int readMs = 60000;    // without a byte of the reply
};

// POSTs `body` and waits, handling events meanwhile. A redirect is followed
// only to the same scheme, host and port; any other ends the request.
HttpOutcome postAndWait(QNetworkAccessManager &manager, const QNetworkRequest &request, const QByteArray &body,
                        const HttpLimits &limits);

// Whether the failure is of the connection itself (refused, dropped, not
// found, timed out), not of TLS, HTTP or the reply.
bool isSocketError(const HttpOutcome &outcome);

} // namespace zqx::correspondence
