#include "Platform/Linux/QtNetwork.h"

#include "Platform/Clock.h"

#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>

#include <memory>

namespace {

// Qt numbers its errors by layer: below 200 the connection, TLS, redirects and proxies failed; from 200
// on the server answered and the code only restates its HTTP status.
bool isTransportLayer(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

bool isProtocolLayer(QNetworkReply::NetworkError error)
{
    return error >= QNetworkReply::ProtocolUnknownError && error <= QNetworkReply::ProtocolFailure;
}

// `requestSent`: the request went out over the encrypted connection.
Network::Response responseOf(QNetworkReply& reply, bool requestSent)
{
    const QNetworkReply::NetworkError error = reply.error();
    // The status first: a 404 also carries ContentNotFoundError, yet it is an answer.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && !isTransportLayer(error))
        return Network::Response::http(status.toInt(), reply.readAll());
    // Qt drops an answer without an HTTP status line and reports the closed connection; after the
    // request went out, that means the peer did not speak HTTP.
    const bool hungUp = requestSent && error == QNetworkReply::RemoteHostClosedError;
    if (!status.isValid() && (isProtocolLayer(error) || hungUp))
        return Network::Response::notHttp();
    if (error != QNetworkReply::NoError)
        return Network::Response::failure(reply.errorString());
    return Network::Response::notHttp();
}

} // namespace

QtNetwork::QtNetwork(Clock& clock, double deadlineSeconds) : clock_(clock), deadlineSeconds_(deadlineSeconds)
{
}

QtNetwork::~QtNetwork() = default;

QNetworkAccessManager& QtNetwork::manager()
{
    // Made with the first request: a program that never checks for updates never has one.
    if (!manager_) {
        manager_ = std::make_unique<QNetworkAccessManager>();
        manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *manager_;
}

QString QtNetwork::deadlineMessage()
{
    return QStringLiteral("The request timed out.");
}

void QtNetwork::get(const Request& request, Completion done)
{
    if (request.url.scheme() != QLatin1String("https") || request.url.host().isEmpty()) {
        auto refuse = [done = std::move(done)] {
            done(Response::failure(QStringLiteral("Only HTTPS addresses can be fetched.")));
        };
        QMetaObject::invokeMethod(&context_, std::move(refuse), Qt::QueuedConnection);
        return;
    }

    QNetworkRequest req(request.url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // No cookies go out or are kept: the program adds nothing to the request.
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (!request.extraCaCertificates.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(request.extraCaCertificates);
        req.setSslConfiguration(ssl);
    }

    struct Transfer {
        TaskHandle deadline;
        bool timedOut = false;
        bool requestSent = false;
        bool tooLarge = false;
    };
    auto transfer = std::make_shared<Transfer>();
    QNetworkReply* reply = manager().get(req);
    QPointer<QNetworkReply> guard(reply);
    transfer->deadline = clock_.after(deadlineSeconds_, [guard, transfer] {
        transfer->timedOut = true;
        if (guard)
            guard->abort();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [transfer] { transfer->requestSent = true; });
    if (const qint64 cap = request.maxBodyBytes; cap > 0) {
        auto overCap = [guard, transfer](qint64 bytes) {
            if (bytes <= 0 || transfer->tooLarge || !guard)
                return;
            transfer->tooLarge = true;
            guard->abort();
        };
        // A declared length over the cap ends it before the body; a body without one, as it grows.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, overCap] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > cap)
                overCap(length.toLongLong());
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [cap, overCap](qint64 received, qint64) {
            if (received > cap)
                overCap(received);
        });
    }
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, transfer, done = std::move(done)] {
        transfer->deadline.cancel();
        reply->deleteLater();
        if (transfer->tooLarge)
            return done(Response::tooLarge());
        done(transfer->timedOut ? Response::failure(deadlineMessage())
                                : responseOf(*reply, transfer->requestSent));
    });
}
