// The update check end to end: the real network backend against an HTTPS server on 127.0.0.1 whose
// certificates openssl makes for the test run. The test's CA is trusted through the request only.
#include "FakeClock.h"
#include "MemoryDefaults.h"
#include "Platform/Linux/QtClock.h"
#include "Platform/Linux/QtNetwork.h"
#include "Services/SettingsStore.h"
#include "Services/UpdateService.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using State = UpdateService::State;

// Defined in the global namespace, outside the unnamed one, because GoogleTest finds it by
// argument-dependent lookup on UpdateService::State, and because the other update test file
// declares and links to this same definition.
void PrintTo(const UpdateService::State& state, std::ostream* os)
{
    // Indexed by the numeric value of the kind, so the names must stay in the order of the
    // enumerators. A new kind needs its name at the matching place, or a failed comparison prints
    // a wrong name or reads past the array.
    static const char* const names[] = {"idle", "checking", "current", "available", "failed"};
    *os << names[static_cast<int>(state.kind())];
    if (state.isAvailable())
        *os << "(" << state.release().version.toStdString() << ", " << state.release().url.toString().toStdString()
            << ", \"" << state.release().notes.toStdString() << "\")";
    if (state.kind() == State::Kind::failed)
        *os << "(\"" << state.message().toStdString() << "\")";
}

namespace {

const QString kUnreadable = QStringLiteral("The update server sent something unreadable.");

// A CA and a server certificate for 127.0.0.1, made once for the whole run.
struct TestCertificates {
    // Signed by itself and used to sign `server`. TrustingNetwork hands it to the client, and the
    // server never sends it as its own certificate.
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey key;
    // Empty means success. The fixture checks it before each test, so a machine without a working
    // openssl reports the reason rather than a puzzling TLS error.
    QString problem; // why they could not be made

    // The first caller pays for the openssl runs and later callers get the same object. A failure
    // is kept as well: it is reported by each test and not tried again.
    static const TestCertificates& get()
    {
        static const TestCertificates certificates = make();
        return certificates;
    }

private:
    // Runs openssl in a temporary directory, then loads the results into memory. Everything must
    // be read before this returns, because the directory and the private keys in it are deleted
    // with `dir`.
    static TestCertificates make()
    {
        TestCertificates c;
        QTemporaryDir dir;
        auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
        {
            // The inner scope closes the file, which flushes it to disk before openssl reads it in
            // the last step.
            QFile ext(path("server.ext"));
            if (!ext.open(QIODevice::WriteOnly))
                return c.fail(QStringLiteral("cannot write the extension file"));
            // The client connects to an IP address, so the certificate has to name that address as
            // an IP entry among its alternative names. A DNS entry would not match.
            ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                      "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n");
        }
        // Shared by both key-making steps. With -nodes the keys are written without a passphrase,
        // so openssl has nothing to prompt for and QSslKey can load the server key directly.
        const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        // The order matters: first the self-signed CA, then the server's key and signing request,
        // then the CA signs that request using the files of the first two steps. -CAcreateserial
        // is needed because the fresh directory holds no serial number file.
        const QList<QStringList> steps{
            QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                QStringList{QStringLiteral("-keyout"), path("ca.key"), QStringLiteral("-out"), path("ca.pem"),
                            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                            QStringLiteral("/CN=Quillbay Test CA"), QStringLiteral("-addext"),
                            QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                            QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
            QStringList{QStringLiteral("req")} + ec +
                QStringList{QStringLiteral("-keyout"), path("server.key"), QStringLiteral("-out"), path("server.csr"),
                            QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
            QStringList{QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), path("server.csr"),
                        QStringLiteral("-CA"), path("ca.pem"), QStringLiteral("-CAkey"), path("ca.key"),
                        QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                        QStringLiteral("-extfile"), path("server.ext"), QStringLiteral("-out"), path("server.pem")},
        };
        for (const QStringList& args : steps) {
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"), args);
            // Covers a program that cannot be started, one still running after 30 s, a crash and a
            // nonzero exit code. The message names the openssl subcommand, such as x509, and
            // quotes its error output.
            if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
                openssl.exitCode() != 0)
                return c.fail(QStringLiteral("openssl %1 failed: %2")
                                  .arg(args.first(), QString::fromLocal8Bit(openssl.readAllStandardError())));
        }
        // A file that cannot be opened gives empty bytes, which load as a null certificate or key
        // and are caught by the null check below.
        auto read = [&](const char* name) {
            QFile f(path(name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        c.ca = QSslCertificate(read("ca.pem"));
        c.server = QSslCertificate(read("server.pem"));
        // QSslKey does not work out the algorithm by itself, so Ec has to agree with the "-newkey
        // ec" used above.
        c.key = QSslKey(read("server.key"), QSsl::Ec);
        if (c.ca.isNull() || c.server.isNull() || c.key.isNull())
            return c.fail(QStringLiteral("the made certificates do not load"));
        return c;
    }

    // Records the reason and returns a copy of the whole object, which lets make() leave with a
    // single return statement at any step.
    TestCertificates fail(QString why)
    {
        problem = std::move(why);
        return *this;
    }
};

// An HTTPS server that answers each request with what `respond` returns for its request line, then
// closes; or, with `trickle`, sends headers and then one body byte every 20 ms without ever finishing.
class FeedServer {
public:
    // Everything is in place before listen(): the TLS configuration and the slot that accepts
    // connections. Building the first server also triggers the making of the certificates.
    FeedServer()
    {
        const TestCertificates& c = TestCertificates::get();
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(c.server);
        ssl.setPrivateKey(c.key);
        // Applies to the server's side only: it asks the client for no certificate. The client's
        // own check of this server is unaffected.
        ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(ssl);
        // QSslServer queues a connection as pending once its TLS handshake is done, so accept()
        // sees sockets that are ready for HTTP. A client that rejects the certificate never gets
        // as far as a request line.
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, &server_, [this] { accept(); });
        // No port is given, so the system picks a free one and port() reads it back. Test runs
        // side by side do not collide.
        listening_ = server_.listen(QHostAddress::LocalHost);
    }

    bool isListening() const { return listening_; }
    quint16 port() const { return server_.serverPort(); }
    QUrl site() const { return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port())); }

    // When unset, the connection is closed without an answer. It is consulted only if neither
    // `trickle` nor `flood` is on, and `trickle` wins over `flood`.
    std::function<QByteArray(const QByteArray& requestLine)> respond;
    bool trickle = false;
    // Headers (with `floodHeaders`), then a body without end, as fast as the client takes it.
    bool flood = false;
    QByteArray floodHeaders = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n";
    // Bytes handed to the socket, which includes what is still buffered, so it can run ahead of
    // what the client has read.
    qint64 flooded = 0;
    // One entry for each complete request head, added before the answer is chosen. A followed
    // redirect therefore adds a second entry.
    QList<QByteArray> requestLines;
    int trickled = 0; // body bytes sent while trickling

private:
    // Takes all waiting connections, since one signal may find several queued. Each gets its own
    // `head` buffer, shared with the lambda so that it lives as long as the connection's slot.
    void accept()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            auto head = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                // The head is already complete and has been answered, so later bytes on this
                // connection are ignored. Without this a second readyRead would start a second
                // answer or a second timer.
                if (head->endsWith("\r\n\r\n"))
                    return;
                // A request may arrive in several pieces, so they are collected until the blank
                // line that ends the headers.
                head->append(socket->readAll());
                if (!head->contains("\r\n\r\n"))
                    return;
                const QByteArray line = head->left(head->indexOf("\r\n"));
                requestLines.append(line);
                if (trickle)
                    return startTrickle(socket);
                if (flood)
                    return startFlood(socket);
                socket->write(respond ? respond(line) : QByteArray());
                // Closes only after the bytes just written have gone out, so the answer is not cut
                // short.
                socket->disconnectFromHost();
            });
        }
    }

    void startTrickle(QTcpSocket* socket)
    {
        // The promised length is out of reach: 60000 bytes at one per 20 ms would take 1200 s, so
        // the client goes on waiting for more.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 60000\r\n\r\n");
        // A child of the socket, which deletes itself on disconnect. The timer therefore stops as
        // soon as the client gives up.
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [this, socket] {
            socket->write(" ");
            ++trickled;
        });
        timer->start(20);
    }

    void startFlood(QTcpSocket* socket)
    {
        socket->write(floodHeaders);
        // A timer rather than a loop on bytesWritten, so the event loop stays free for the client.
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [this, socket] {
            static const QByteArray chunk(64 * 1024, ' ');
            // Writes another 64 KiB only while less than 256 KiB is unsent. That bounds the
            // server's memory and ties `flooded` to the pace at which the client takes data. Only
            // chunks accepted in full are counted.
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * chunk.size()
                && socket->write(chunk) == chunk.size())
                flooded += chunk.size();
        });
        timer->start(1);
    }

    QSslServer server_;
    bool listening_ = false;
};

// Builds a full response whose length is taken from the body, so http(404, "Not Found") announces
// 9 bytes. Each line in `headers` must bring its own \r\n, because Content-Length follows it
// directly.
QByteArray http(int status, const QByteArray& body, const QByteArray& headers = {})
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Reason\r\nContent-Type: application/json\r\n" + headers +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The production backend with the test's CA added to every request it is handed.
class TrustingNetwork final : public Network {
public:
    explicit TrustingNetwork(Network& inner) : inner_(inner) {}
    void get(const Request& request, Completion done) override
    {
        // The request comes in as const, so the CA is added to a copy. The trust lasts for this
        // one request, and the wrapped backend itself stays untouched for the test that needs it
        // untrusting.
        Request trusted = request;
        trusted.extraCaCertificates.append(TestCertificates::get().ca);
        inner_.get(trusted, std::move(done));
    }

private:
    Network& inner_;
};

// Runs the real service and backend against a server that is new for each test. checkThrough()
// takes the backend to use, so a test can go through `trusting` or straight through `network`.
class UpdateServiceFeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The certificates come first, since a server without them could listen yet fail every
        // handshake.
        ASSERT_TRUE(TestCertificates::get().problem.isEmpty()) << TestCertificates::get().problem.toStdString();
        ASSERT_TRUE(server.isListening());
    }

    // One manual check through `network`; the state it ended in.
    State checkThrough(Network& network)
    {
        UpdateService service(settings, fakeClock, network, QStringLiteral("1.0"), server.site());
        bool ended = false;
        service.check(true, [&](State) { ended = true; });
        // The wait is longer than the backend's 8 s deadline, so a hanging server shows up as a
        // failed state with its text rather than as a wait that ran out.
        EXPECT_TRUE(waitUntil([&] { return ended; }, 20000)) << "the check never ended";
        return service.state();
    }
    State check() { return checkThrough(trusting); }

    // The query carries the wall time in whole seconds. `fakeClock` stands still during a check,
    // so the line can be predicted exactly.
    QString expectedRequestLine() const
    {
        return QStringLiteral("GET /version.json?t=%1 HTTP/1.1").arg(fakeClock.wallNow().toSecsSinceEpoch());
    }

    FeedServer server;
    MemoryDefaults defaults;
    SettingsStore settings{defaults};
    FakeClock fakeClock; // the service's: a fixed wall time for the query
    QtClock realClock;   // the backend's deadline, so a server that hangs fails the test in 8 s
    // Declared after the clock it uses and before the wrapper that refers to it. Members are built
    // in this order and destroyed in reverse, so no reference outlives its target.
    QtNetwork network{realClock};
    TrustingNetwork trusting{network};
};

TEST_F(UpdateServiceFeedTest, AnswersAndFeeds)
{
    const QUrl root = server.site();
    const QUrl page(QStringLiteral("https://example.org/release"));
    struct Row {
        const char* name;
        QByteArray answer;
        State expected;
    };
    // The installed version is 1.0 throughout. A url that is missing, null, empty or unparsable
    // falls back to the site, while a plain http url fails the whole feed. Within the raw strings
    // \n and \t are JSON escapes, so " \n2.0\t " reaches the service with real whitespace and
    // comes out as "2.0".
    const Row rows[] = {
        {"complete feed", http(200, R"({"version":"2.0","url":"https://example.org/release","notes":"Faster."})"),
         State::available({QStringLiteral("2.0"), page, QStringLiteral("Faster.")})},
        {"trimmed version, no url, no notes, other keys", http(200, R"({"version":" \n2.0\t ","extra":[1]})"),
         State::available({QStringLiteral("2.0"), root, QString()})},
        {"url and notes null", http(200, R"({"version":"2.0","url":null,"notes":null})"),
         State::available({QStringLiteral("2.0"), root, QString()})},
        {"url not a URL", http(200, R"({"version":"2.0","url":"not a url"})"),
         State::available({QStringLiteral("2.0"), root, QString()})},
        {"url empty", http(200, R"({"version":"2.0","url":""})"),
         State::available({QStringLiteral("2.0"), root, QString()})},
        {"older version", http(200, R"({"version":"0.9"})"), State::current()},
        {"http url", http(200, R"({"version":"2.0","url":"http://example.org/release"})"),
         State::failed(kUnreadable)},
        {"blank version", http(200, R"({"version":"  \n "})"), State::failed(kUnreadable)},
        {"no version", http(200, R"({"url":"https://example.org/release"})"),
         State::failed(QStringLiteral("The update feed has no \"version\"."))},
        {"version a number", http(200, R"({"version":2})"),
         State::failed(QStringLiteral("The update feed's \"version\" is not a string."))},
        {"notes a number", http(200, R"({"version":"2.0","notes":5})"),
         State::failed(QStringLiteral("The update feed's \"notes\" is not a string."))},
        {"not an object", http(200, "[1]"), State::failed(QStringLiteral("The update feed is not a JSON object."))},
        {"404", http(404, "Not Found"), State::failed(QStringLiteral("The update server answered 404."))},
        {"200 only", http(201, R"({"version":"2.0"})"),
         State::failed(QStringLiteral("The update server answered 201."))},
        {"not HTTP", "SSH-2.0-OpenSSH_9.2\r\n", State::failed(kUnreadable)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The server is shared by the rows, so old lines are cleared to make first() belong to
        // this row's check.
        server.requestLines.clear();
        server.respond = [&](const QByteArray&) { return r.answer; };
        EXPECT_EQ(check(), r.expected);
        ASSERT_FALSE(server.requestLines.isEmpty());
        EXPECT_EQ(QString::fromLatin1(server.requestLines.first()), expectedRequestLine());
    }
}

TEST_F(UpdateServiceFeedTest, NetworkMachineryWaitsForTheFirstRequest)
{
    // A program whose checks never become due never sets up Qt's network access.
    EXPECT_FALSE(network.hasManager());
    bool refused = false;
    // A plain http address is refused with a transport error before any network manager is
    // created, which is why hasManager() is still false afterwards.
    network.get({QUrl(QStringLiteral("http://127.0.0.1/version.json")), {}, 0}, [&](const Network::Response& r) {
        refused = r.transportError.has_value();
    });
    ASSERT_TRUE(waitUntil([&] { return refused; }));
    EXPECT_FALSE(network.hasManager());
    server.respond = [](const QByteArray&) { return http(200, R"({"version":"0.9"})"); };
    EXPECT_EQ(check(), State::current());
    EXPECT_TRUE(network.hasManager());
}

TEST_F(UpdateServiceFeedTest, BodyThatIsNotJsonFailsWithTheDecodersText)
{
    server.respond = [](const QByteArray&) { return http(200, "<html>down for maintenance</html>"); };
    const State state = check();
    EXPECT_EQ(state.kind(), State::Kind::failed);
    // Only the start is compared, because the text in the parentheses comes from the JSON decoder.
    EXPECT_TRUE(state.message().startsWith(QStringLiteral("The update feed is not valid JSON (")))
        << state.message().toStdString();
}

TEST_F(UpdateServiceFeedTest, TransportFailuresKeepTheirOwnText)
{
    // The exact wording comes from the network and TLS layers, so the test only rules out an empty
    // text and the service's own messages for bad feeds and bad status codes.
    auto expectTransportFailure = [](const State& state) {
        EXPECT_EQ(state.kind(), State::Kind::failed);
        EXPECT_FALSE(state.message().isEmpty());
        EXPECT_NE(state.message(), kUnreadable);
        EXPECT_FALSE(state.message().startsWith(QStringLiteral("The update server answered")));
    };
    // A valid feed, so a failure below can only come from the transport.
    server.respond = [](const QByteArray&) { return http(200, R"({"version":"2.0"})"); };

    // Certificate checking is on: without the test's CA the server is not trusted.
    {
        SCOPED_TRACE("untrusted certificate");
        expectTransportFailure(checkThrough(network));
        // The handshake broke off before any HTTP was sent.
        EXPECT_TRUE(server.requestLines.isEmpty());
    }
    {
        SCOPED_TRACE("no connection");
        // Listening and closing again yields a port that nothing serves, so the connection is
        // refused.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        UpdateService service(settings, fakeClock, trusting, QStringLiteral("1.0"),
                              QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port)));
        bool ended = false;
        service.check(true, [&](State) { ended = true; });
        ASSERT_TRUE(waitUntil([&] { return ended; }, 20000));
        expectTransportFailure(service.state());
    }
}

TEST_F(UpdateServiceFeedTest, TricklingServerMeetsTheDeadline)
{
    // Bytes keep coming, so only a deadline over the whole transfer ends the request.
    FakeClock deadlineClock;
    // The deadline is 2 s on a clock of its own, so the test decides when it passes and the
    // service's `fakeClock` is not moved.
    QtNetwork shortDeadline(deadlineClock, 2.0);
    TrustingNetwork trustingShort(shortDeadline);
    server.trickle = true;
    UpdateService service(settings, fakeClock, trustingShort, QStringLiteral("1.0"), server.site());
    service.check(true);
    // Several body bytes have gone out, so the transfer is truly under way before time moves.
    ASSERT_TRUE(waitUntil([&] { return server.trickled >= 3; }, 20000));

    deadlineClock.advance(1.9);
    // Lets the event loop act on the 1.9 s, so a deadline that fired too early would be seen here.
    drainEvents();
    EXPECT_EQ(service.state(), State::checking());
    // Completes the 2.0 s. The end of the request may still need the event loop, hence the wait
    // that follows.
    deadlineClock.advance(0.1);
    ASSERT_TRUE(waitUntil([&] { return service.state() != State::checking(); }, 20000));
    EXPECT_EQ(service.state(), State::failed(QtNetwork::deadlineMessage()));
}

TEST_F(UpdateServiceFeedTest, EndlessBodyIsCutOffSoon)
{
    // Without a length, and with a length the cap already refuses: either way the check ends as
    // unreadable long before the deadline (a timeout would give the deadline's text) and after little.
    for (const QByteArray& headers :
         {server.floodHeaders,
          QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 3000000000\r\n\r\n")}) {
        SCOPED_TRACE(headers.constData());
        server.flood = true;
        server.flooded = 0;
        // The list being looped over holds its own copies, so overwriting this member does not
        // change `headers`.
        server.floodHeaders = headers;
        EXPECT_EQ(check(), State::failed(kUnreadable));
        // The bound is 64 MiB as counted by the server, which leaves ample room for data buffered
        // on the way to the client.
        EXPECT_LT(server.flooded, 64 * 1024 * 1024) << "the client kept reading";
    }
}

TEST_F(UpdateServiceFeedTest, RedirectsFollowOnlyToHttps)
{
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    // Counts bare TCP connections, so even contact without a request would show. Zero means the
    // redirect was refused before connecting.
    int plainConnections = 0;
    QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&] {
        while (QTcpSocket* s = plain.nextPendingConnection()) {
            ++plainConnections;
            s->deleteLater();
        }
    });

    const QByteArray toHttp = "http://127.0.0.1:" + QByteArray::number(plain.serverPort()) + "/version.json";
    server.respond = [&](const QByteArray&) { return http(302, {}, "Location: " + toHttp + "\r\n"); };
    const State refused = check();
    EXPECT_EQ(refused.kind(), State::Kind::failed);
    EXPECT_EQ(plainConnections, 0);

    const QByteArray toHttps = server.site().toEncoded() + "/moved.json";
    server.respond = [&](const QByteArray& line) {
        // The first request, for /version.json, gets the redirect, and only the second, for
        // /moved.json, gets the feed.
        return line.startsWith("GET /moved.json") ? http(200, R"({"version":"2.0"})")
                                                   : http(301, {}, "Location: " + toHttps + "\r\n");
    };
    // The feed has no url, so the release page falls back to the configured site and not to the
    // address redirected to.
    EXPECT_EQ(check(), State::available({QStringLiteral("2.0"), server.site(), QString()}));
}

} // namespace
