#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// One HTTPS GET per call: no local cache, redirects followed only to HTTPS, certificates
// always checked, and a deadline for the whole transfer.
class Network {
public:
    struct Request {
        QUrl url; // https only; anything else fails without a connection
        // Trusted in addition to the system's roots, for this request only (tests trust their own CA).
        // There is deliberately no way to switch certificate checking off.
        QList<QSslCertificate> extraCaCertificates;
        // A body larger than this ends the request at once (0: no limit), answered as bodyTooLarge: a
        // server sending without end cannot fill the memory before the deadline.
        qint64 maxBodyBytes = 0;
    };

    struct Response {
        // Set when no complete HTTP answer arrived: no connection, TLS failure, refused redirect, the
        // deadline, a transfer cut short. The text describes the failure for the user.
        std::optional<QString> transportError;
        // False when the peer answered but not in HTTP.
        bool isHttp = false;
        int status = 0; // the final HTTP status, after redirects
        QByteArray body;
        // The body passed the request's maxBodyBytes and was dropped.
        bool bodyTooLarge = false;

        static Response http(int status, QByteArray body) { return {std::nullopt, true, status, std::move(body)}; }
        static Response notHttp() { return {}; }
        static Response failure(QString description) { return {std::move(description), false, 0, {}}; }
        static Response tooLarge()
        {
            Response r;
            r.bodyTooLarge = true;
            return r;
        }
    };

    using Completion = std::function<void(Response)>;

    virtual ~Network() = default;

    // Starts the request; `done` runs exactly once on the main thread, never from inside get().
    virtual void get(const Request& request, Completion done) = 0;
};
