#pragma once

#include "Platform/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class Network;
class SettingsStore;

// Finds out whether a newer version has been published by reading the update feed, "/version.json" on
// the update site: in the background while automatic checks are on, and when the user asks. It never
// downloads anything. The feed's texts are data: whatever shows them shows plain text.
class UpdateService final : public QObject {
    Q_OBJECT

public:
    struct Release {
        QString version; // trimmed, never empty
        QUrl url;        // always https
        QString notes;   // empty when the feed has none
        bool operator==(const Release&) const = default;
    };

    class State {
    public:
        enum class Kind { idle, checking, current, available, failed };

        State() = default;
        static State idle() { return State(); }
        static State checking() { return State(Kind::checking); }
        static State current() { return State(Kind::current); }
        static State available(Release release);
        static State failed(QString message);

        Kind kind() const { return kind_; }
        bool isAvailable() const { return kind_ == Kind::available; }
        // The release found; meaningful only while available.
        const Release& release() const { return release_; }
        // The text shown to the user; set only when failed.
        const QString& message() const { return message_; }

        bool operator==(const State&) const = default;

    private:
        explicit State(Kind kind) : kind_(kind) {}
        Kind kind_ = Kind::idle;
        Release release_;
        QString message_;
    };

    // The failures the service names itself; transport and decoding failures keep their own texts.
    struct UpdateError {
        enum class Kind { server, badFeed };
        Kind kind = Kind::badFeed;
        int status = 0; // for server
        QString errorDescription() const;
    };

    // The feed is a few hundred bytes; a larger body is not read further.
    static constexpr qint64 kMaxFeedBytes = 64 * 1024;

    // `currentVersion` empty counts as "1.0"; `site` is reduced to its root (scheme, host, port). An
    // empty `site` is a build without an update site: such a copy is updated by whatever installed
    // it, and the service never checks.
    UpdateService(SettingsStore& settings, Clock& clock, Network& network, QString currentVersion, const QUrl& site,
                  QObject* parent = nullptr);
    // The program's one instance (the composition root's).
    static UpdateService& shared();


    const State& state() const { return state_; }
    // Set by the service, and by the About section's "Skip" (to current).
    void setState(const State& state);
    // The moment of the last check that received a valid feed; null until then.
    QDateTime lastCheck() const { return lastCheck_; }
    const QString& currentVersion() const { return currentVersion_; }
    const QUrl& siteURL() const { return siteURL_; }
    // False in a build without an update site: nothing is ever checked, nor offered.
    bool hasSite() const { return hasSite_; }
    // The site root plus "/version.json"; each request replaces its query by "t=<unix seconds>".
    QUrl feedURL() const;

    // Cancels the background loop; when automatic checks are on and there is a site, starts a fresh
    // one: the first check six seconds from now, then one every six hours.
    void startBackgroundChecks();
    // Cancels the background loop. A check already under way still ends and sets the state.
    void stopBackgroundChecks();
    bool hasBackgroundTask() const { return timerTask_.isActive(); }

    // Runs one check; `done` receives the new state when it ends. Only an automatic check
    // (manual == false) honours the skipped version. Without a site nothing happens and `done` is not
    // called.
    void check(bool manual, std::function<void(State)> done = {});

    // 1 when `a` is the newer version, -1 when it is older, 0 when both are the same.
    static int compare(const QString& a, const QString& b);

Q_SIGNALS:
    void stateChanged();
    void lastCheckChanged();

private:
    struct Loop;
    struct Outcome;

    void fetch(std::function<void(Outcome)> done);
    void finishCheck(bool manual, const Outcome& outcome);
    void setLastCheck(const QDateTime& when);
    void sleepThenCheck(const std::shared_ptr<Loop>& loop, double seconds);
    void runPass(const std::shared_ptr<Loop>& loop);

    SettingsStore& settings_;
    Clock& clock_;
    Network& network_;
    QString currentVersion_;
    QUrl siteURL_;
    bool hasSite_;

    State state_;
    QDateTime lastCheck_;
    // The background loop: cancelling or replacing it ends the loop, and its pending sleep with it.
    TaskHandle timerTask_;
};
