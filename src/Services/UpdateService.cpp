/*
 * Reads a small JSON feed over https, compares its version with the running one and publishes the
 * result as a State, announced by stateChanged. A check goes from check to fetch, whose reply is
 * decoded into an Outcome, and on to finishCheck, which sets the state. The background loop
 * alternates sleepThenCheck and runPass; the next sleep is set when a check has ended, so the
 * passes of one loop do not overlap. The loop lives as long as the task in timerTask_, and the
 * callbacks hold the service by QPointer, so a timer or reply that comes after its end does
 * nothing.
 */
#include "Services/UpdateService.h"

#include "Platform/Facility.h"
#include "Platform/LogCategories.h"
#include "Platform/Network.h"
#include "Services/SettingsStore.h"
#include "Utilities/ProcessInstance.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QPointer>
#include <QUrlQuery>

#include <algorithm>
#include <limits>
#include <optional>
#include <variant>

namespace {


// Both are in seconds: 21600 is 6 * 60 * 60. The interval counts from the end of a check, not from
// its start.
constexpr double kFirstCheckDelay = 6;
constexpr double kCheckInterval = 21600;

// The feed document as read, before its rules are applied.
struct Feed {
    QString version;
    std::optional<QString> url;
    std::optional<QString> notes;
};

// An optional string member: missing and null are the same; any other kind is a decoding failure.
std::optional<QString> optionalString(const QJsonObject& object, const QString& key, QString* error)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString()) {
        *error = QStringLiteral("The update feed's \"%1\" is not a string.").arg(key);
        return std::nullopt;
    }
    return value.toString();
}

// Gives either the feed or a text for the user; which alternative the variant holds tells success
// from failure. The version is required, url and notes may be missing, and other members are
// ignored. Whether the values are usable is decided in fetch.
std::variant<Feed, QString> decodeFeed(const QByteArray& body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return QStringLiteral("The update feed is not valid JSON (%1).").arg(parseError.errorString());
    if (!document.isObject())
        return QStringLiteral("The update feed is not a JSON object.");
    const QJsonObject object = document.object();

    Feed feed;
    QString error;
    const QJsonValue version = object.value(QLatin1String("version"));
    if (version.isUndefined() || version.isNull())
        return QStringLiteral("The update feed has no \"version\".");
    if (!version.isString())
        return QStringLiteral("The update feed's \"version\" is not a string.");
    feed.version = version.toString();
    feed.url = optionalString(object, QStringLiteral("url"), &error);
    feed.notes = optionalString(object, QStringLiteral("notes"), &error);
    // Both members are read before the error is looked at, so when both have the wrong kind the
    // text about notes is the one that stays.
    if (!error.isEmpty())
        return error;
    return feed;
}

// Only the root of the site counts: scheme, host and port.
QUrl siteRoot(const QUrl& site)
{
    QUrl root;
    root.setScheme(site.scheme());
    root.setHost(site.host());
    // QUrl::port() gives -1 when no port is named, and setPort(-1) means just that, so a default
    // port stays unwritten.
    root.setPort(site.port());
    return root;
}

// Spaces and tabs only: a line break stays and makes its piece unreadable.
QStringView trimSpacesAndTabs(QStringView s)
{
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!s.isEmpty() && blank(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && blank(s.back()))
        s.chop(1);
    return s;
}

// A decimal piece of ASCII digits within the signed 64-bit range, else -1 (such as "beta" or "rc1").
qint64 versionPiece(QStringView piece)
{
    qint64 value = 0;
    for (QChar c : piece) {
        if (c < u'0' || c > u'9')
            return -1;
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, since signed overflow is undefined. After 922337203685477580
        // a last digit 7 still passes and gives the largest qint64; an 8 lowers the bound to
        // 922337203685477579, and the piece becomes -1.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return -1;
        value = value * 10 + digit;
    }
    return value;
}

// Splits at '.', '-' and '+' after dropping outer blanks and one leading v. Empty pieces are
// skipped, so "1..2" equals "1.2"; "v1.4-beta" gives 1, 4, -1.
QList<qint64> versionParts(const QString& version)
{
    QStringView s = trimSpacesAndTabs(version);
    if (s.startsWith(u'v', Qt::CaseInsensitive))
        s = s.sliced(1);
    QList<qint64> parts;
    qsizetype start = 0;
    // Runs one step past the last character, so that the end closes the last piece as a separator
    // would. The size test has to come first, to keep s[i] in range.
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != u'.' && s[i] != u'-' && s[i] != u'+')
            continue;
        if (i > start)
            parts.append(versionPiece(s.sliced(start, i - start)));
        start = i + 1;
    }
    return parts;
}

} // namespace

// How one fetch ended: with a release, or without one and with a text for the user. finishCheck
// reads the error just when there is no release.
struct UpdateService::Outcome {
    std::optional<Release> release;
    QString error;
};

// The state of one background loop, shared by its pending sleep and the check it waits for.
struct UpdateService::Loop {
    // Weak because the task's onCancel holds this loop: a strong pointer back would make a cycle
    // that keeps both alive.
    std::weak_ptr<TaskHandle::State> task; // the handle in timerTask_
    TaskHandle sleep;

    bool isLive() const
    {
        const auto t = task.lock();
        return t && !t->cancelled && !t->finished;
    }
};

UpdateService::State UpdateService::State::available(Release release)
{
    State s(Kind::available);
    s.release_ = std::move(release);
    return s;
}

UpdateService::State UpdateService::State::failed(QString message)
{
    State s(Kind::failed);
    s.message_ = std::move(message);
    return s;
}

QString UpdateService::UpdateError::errorDescription() const
{
    if (kind == Kind::server)
        return QStringLiteral("The update server answered %1.").arg(status);
    return QStringLiteral("The update server sent something unreadable.");
}

// hasSite_ is judged by the address as given, not by its root. A site that is not empty but has no
// https or no host still counts as one, and its checks end as failed in fetch.
UpdateService::UpdateService(SettingsStore& settings, Clock& clock, Network& network, QString currentVersion,
                             const QUrl& site, QObject* parent)
    : QObject(parent),
      settings_(settings),
      clock_(clock),
      network_(network),
      currentVersion_(currentVersion.isEmpty() ? QStringLiteral("1.0") : std::move(currentVersion)),
      siteURL_(siteRoot(site)),
      hasSite_(!site.isEmpty())
{
}

UpdateService& UpdateService::shared()
{
    return ProcessInstance<UpdateService>::get();
}

// Equality covers the kind, the release and the message, so a repeated result emits nothing, while
// another release or another error text does.
void UpdateService::setState(const State& state)
{
    if (state_ == state)
        return;
    state_ = state;
    Q_EMIT stateChanged();
}

void UpdateService::setLastCheck(const QDateTime& when)
{
    if (lastCheck_ == when)
        return;
    lastCheck_ = when;
    Q_EMIT lastCheckChanged();
}

QUrl UpdateService::feedURL() const
{
    QUrl url = siteURL_;
    url.setPath(QStringLiteral("/version.json"));
    return url;
}

void UpdateService::startBackgroundChecks()
{
    timerTask_.cancel();
    if (!hasSite_ || !settings_.autoCheckUpdates()) {
        timerTask_ = TaskHandle();
        return;
    }
    auto task = std::make_shared<TaskHandle::State>();
    auto loop = std::make_shared<Loop>();
    loop->task = task;
    // Goes through the loop and not through a copy of the handle, because each sleepThenCheck puts
    // a new sleep there and the one pending now must be cancelled.
    task->onCancel = [loop] { loop->sleep.cancel(); };
    // The loop's own pointer is weak, so from here the handle keeps the task alive. It must be in
    // place before the first pass asks isLive.
    timerTask_ = TaskHandle(std::move(task));
    sleepThenCheck(loop, kFirstCheckDelay);
}

void UpdateService::stopBackgroundChecks()
{
    timerTask_ = TaskHandle();
}

void UpdateService::sleepThenCheck(const std::shared_ptr<Loop>& loop, double seconds)
{
    QPointer<UpdateService> self(this);
    loop->sleep = clock_.after(seconds, [self, loop] {
        if (self)
            self->runPass(loop);
    });
}

void UpdateService::runPass(const std::shared_ptr<Loop>& loop)
{
    if (!loop->isLive())
        return;
    // Read anew at each pass, as the setting may have been turned off during the sleep. Marking
    // the task finished ends the loop from within.
    if (!settings_.autoCheckUpdates()) {
        if (auto task = loop->task.lock())
            task->finished = true;
        return;
    }
    QPointer<UpdateService> self(this);
    // A failed check also leads to the next sleep; a loop cancelled while the check ran gets none.
    check(false, [self, loop](const State&) {
        if (self && loop->isLive())
            self->sleepThenCheck(loop, kCheckInterval);
    });
}

void UpdateService::check(bool manual, std::function<void(State)> done)
{
    if (!hasSite_)
        return;
    setState(State::checking());
    QPointer<UpdateService> self(this);
    fetch([self, manual, done = std::move(done)](const Outcome& outcome) {
        if (!self)
            return;
        // The state is set and its signal sent before done runs, so done receives the state the
        // check has led to.
        self->finishCheck(manual, outcome);
        if (done)
            done(self->state_);
    });
}

void UpdateService::finishCheck(bool manual, const Outcome& outcome)
{
    if (!outcome.release) {
        qCInfo(lcUpdate, "The update check failed: %s", qUtf8Printable(outcome.error));
        setState(State::failed(outcome.error));
        return;
    }
    const Release& release = *outcome.release;
    // Set before the state, so that whoever redraws on stateChanged already reads the new time.
    setLastCheck(clock_.wallNow());
    if (compare(release.version, currentVersion_) != 1) {
        setState(State::current());
        return;
    }
    // The skipped version is matched as text, unlike in compare: with "1.4" skipped, a feed saying
    // "1.4.0" is offered again.
    const std::optional<QString> skipped = settings_.skippedUpdateVersion();
    if (!manual && skipped && *skipped == release.version)
        setState(State::current());
    else
        setState(State::available(release));
}

// Each path, here and in the reply, ends in one call of done. With an unusable site that call
// comes before fetch returns.
void UpdateService::fetch(std::function<void(Outcome)> done)
{
    const QString unreadable = UpdateError{UpdateError::Kind::badFeed}.errorDescription();
    QUrl url = feedURL();
    if (siteURL_.scheme() != QLatin1String("https") || siteURL_.host().isEmpty() || !url.isValid()) {
        done({std::nullopt, unreadable});
        return;
    }
    QUrlQuery query;
    // The time changes the address from second to second, so a cache that goes by the full address
    // does not answer with an older copy.
    query.addQueryItem(QStringLiteral("t"), QString::number(clock_.wallNow().toSecsSinceEpoch()));
    url.setQuery(query);

    const QUrl site = siteURL_;
    Network::Request request{url, {}, kMaxFeedBytes};
    network_.get(request, [done = std::move(done), unreadable, site](const Network::Response& response) {
        // The order matters: a body over the limit is logged and counts as unreadable whatever
        // else the response holds, and the status is looked at just for an HTTP answer.
        if (response.bodyTooLarge) {
            qCWarning(lcUpdate, "The update feed passed %lld bytes: the check stopped reading it.",
                      static_cast<long long>(kMaxFeedBytes));
            return done({std::nullopt, unreadable});
        }
        if (response.transportError)
            return done({std::nullopt, *response.transportError});
        if (!response.isHttp)
            return done({std::nullopt, unreadable});
        if (response.status != 200)
            return done({std::nullopt, UpdateError{UpdateError::Kind::server, response.status}.errorDescription()});

        auto decoded = decodeFeed(response.body);
        if (auto* error = std::get_if<QString>(&decoded))
            return done({std::nullopt, *error});
        const Feed& feed = std::get<Feed>(decoded);

        Release release;
        // The trimmed text is the one compared, shown and stored as skipped. A version of blanks
        // alone makes the feed unreadable.
        release.version = feed.version.trimmed();
        if (release.version.isEmpty())
            return done({std::nullopt, unreadable});
        // The site root stands in when the feed's link is missing, empty or malformed. A
        // well-formed link with another scheme is not replaced: it fails the https test below, and
        // the check with it.
        release.url = site;
        if (feed.url) {
            const QUrl link(*feed.url, QUrl::StrictMode);
            if (!feed.url->isEmpty() && link.isValid())
                release.url = link;
        }
        if (release.url.scheme() != QLatin1String("https"))
            return done({std::nullopt, unreadable});
        release.notes = feed.notes.value_or(QString());
        done({std::move(release), {}});
    });
}

// Compares piece by piece as numbers, so "1.10" is newer than "1.9". A missing piece counts as 0,
// which makes "1.2" equal to "1.2.0", and a text piece as -1, which makes "1.2-beta" older than
// "1.2".
int UpdateService::compare(const QString& a, const QString& b)
{
    const QList<qint64> pa = versionParts(a);
    const QList<qint64> pb = versionParts(b);
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const qint64 x = i < pa.size() ? pa[i] : 0;
        const qint64 y = i < pb.size() ? pb[i] : 0;
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}
