/*
 * Drives the update service with a fake clock and a fake network, so hours of background checking
 * pass at once and an answer arrives exactly when a test gives it. A typical test starts a check
 * or the loop, advances the clock if a delay is due, answers the waiting request and then compares
 * state, signals and request count. Settings, clock and network belong to the fixture and are
 * shared by the services a test makes one after another, so recorded requests add up across them.
 * Version ordering is tested separately as a plain function.
 */
#include "FakeClock.h"
#include "FakeNetwork.h"
#include "MemoryDefaults.h"
#include "Services/SettingsStore.h"
#include "Services/UpdateService.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using State = UpdateService::State;
using Release = UpdateService::Release;

// Defined with the feed tests.
void PrintTo(const UpdateService::State& state, std::ostream* os);

namespace {

const QUrl kSite(QStringLiteral("https://updates.example.org"));
const QUrl kReleasePage(QStringLiteral("https://updates.example.org/release"));
const QString kUnreadable = QStringLiteral("The update server sent something unreadable.");

// The version goes into the JSON text unescaped, so a caller can pass JSON escapes: "\\n 1.1 " in
// C++ becomes a line break, a space, 1.1 and a space once decoded.
QByteArray feedFor(const QString& version)
{
    return QStringLiteral(R"({"version":"%1","url":"%2","notes":"Notes."})")
        .arg(version, kReleasePage.toString())
        .toUtf8();
}

class UpdateServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<UpdateService> make(const QString& current = QStringLiteral("1.0"), const QUrl& site = kSite)
    {
        return std::make_unique<UpdateService>(settings, clock, net, current, site);
    }

    MemoryDefaults defaults;
    // Wired as the shared store is: assigning true restarts the loop, false stops it.
    SettingsStore settings{defaults, [this](bool on) {
                               // `service` is looked up when the setting changes, so the hook
                               // follows a service replaced through make(). The pointer must not
                               // be empty at that moment.
                               if (on)
                                   service->startBackgroundChecks();
                               else
                                   service->stopBackgroundChecks();
                           }};
    FakeClock clock;
    FakeNetwork net;
    // Declared last because make() hands out references to the members above. It is also destroyed
    // first, while they still exist.
    std::unique_ptr<UpdateService> service = make();
};

TEST(UpdateServiceCompare, VersionOrder)
{
    struct Row {
        const char* a;
        const char* b;
        int expected;
    };
    // Pieces compare as numbers, so 2 is below 10, and missing ones count as zero, so 1.2 equals
    // 1.2.0. A piece that does not read sorts below zero: "vv1" loses one v, "v1" remains, and the
    // result is below "0".
    const Row rows[] = {
        {"1.2", "1.2.0", 0},
        {"V1.10", "1.9", 1},
        {"2", "10", -1},
        {"1.0-beta", "1.0", -1},
        {"1.0.0+5", "1.0.0", 1},
        {"V2.0", "2", 0},
        {"", "0.0", 0},
        {" \t1.2 ", "1.2", 0},
        {"1..2", "1.2", 0},           // empty pieces are dropped
        {"1.2\n", "1.2", -1},         // a line break is not trimmed: "2\n" does not read
        {"vv1", "0", -1},             // only one leading v goes
        {"1.0rc1", "1.0", -1},
        {"9223372036854775807", "9223372036854775806", 1},
        {"9223372036854775808", "0", -1}, // beyond 64 bits does not read
        {"1.\xd9\xa3", "1.3", -1},    // only ASCII digits read
    };
    for (const Row& r : rows) {
        // The rows hold UTF-8 bytes, which matters for the one with a digit outside ASCII.
        const QString a = QString::fromUtf8(r.a), b = QString::fromUtf8(r.b);
        EXPECT_EQ(UpdateService::compare(a, b), r.expected) << r.a << " vs " << r.b;
        // Swapping the sides must flip the sign, which also covers the opposite order of each row.
        // A result of 0 stays 0.
        EXPECT_EQ(UpdateService::compare(b, a), -r.expected) << r.b << " vs " << r.a;
    }
}

TEST_F(UpdateServiceTest, OutcomeOfAValidFeed)
{
    struct Row {
        const char* name;
        QString current;
        QString feedVersion;
        // An empty value clears what the previous row stored, since the settings outlive the row's
        // service.
        std::optional<QString> skipped;
        bool manual;
        bool expectAvailable;
    };
    // A skipped version hides only itself and only from automatic checks: with 1.1 skipped, 1.2 is
    // still offered, and a manual check still offers 1.1.
    const Row rows[] = {
        {"same version", "1.0", "1.0", {}, false, false},
        {"older", "1.0", "0.9.9", {}, true, false},
        {"newer", "1.0", "1.1", {}, false, true},
        {"newer, skipped, automatic", "1.0", "1.1", "1.1", false, false},
        {"newer, skipped, manual", "1.0", "1.1", "1.1", true, true},
        {"newer, another version skipped", "1.0", "1.2", "1.1", false, true},
        {"trimmed before the skip test", "1.0", "\\n 1.1 ", "1.1", false, false},
        {"no current version counts as 1.0", "", "1.0", {}, false, false},
        {"no current version, newer", "", "1.0.1", {}, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        settings.setSkippedUpdateVersion(r.skipped);
        service = make(r.current);
        // Attached after the row's service is made, because a spy follows one object and would
        // miss the replacement.
        QSignalSpy changes(service.get(), &UpdateService::stateChanged);
        std::optional<State> reported;
        service->check(r.manual, [&](State s) { reported = s; });
        // The state changes within check() itself, while the request is still waiting for its
        // answer.
        EXPECT_EQ(service->state(), State::checking());
        net.answerFeed(feedFor(r.feedVersion));

        const State expected = r.expectAvailable
                                   ? State::available({r.feedVersion, kReleasePage, QStringLiteral("Notes.")})
                                   : State::current();
        EXPECT_EQ(service->state(), expected);
        EXPECT_EQ(reported, expected);
        EXPECT_EQ(changes.count(), 2); // checking, then the outcome
        // A completed check counts even when it finds nothing newer or only a skipped version.
        EXPECT_EQ(service->lastCheck(), clock.wallNow());
    }
}

TEST_F(UpdateServiceTest, FailureKeepsLastCheckAndTheNextCheckStartsAgain)
{
    service->check(true);
    net.answerFeed(feedFor(QStringLiteral("1.0")));
    const QDateTime firstCheck = service->lastCheck();
    ASSERT_TRUE(firstCheck.isValid());

    // Moves the wall time, so a failure that wrongly recorded itself as the last check would give
    // a different value.
    clock.advance(60);
    QSignalSpy lastCheckChanges(service.get(), &UpdateService::lastCheckChanged);
    service->check(true);
    EXPECT_EQ(service->state(), State::checking());
    net.answer(Network::Response::failure(QStringLiteral("Could not connect.")));
    EXPECT_EQ(service->state(), State::failed(QStringLiteral("Could not connect.")));
    EXPECT_EQ(service->lastCheck(), firstCheck);
    EXPECT_EQ(lastCheckChanges.count(), 0);

    // "Skip" in the About section writes the state; an equal value notifies nobody.
    QSignalSpy changes(service.get(), &UpdateService::stateChanged);
    // The first call changes failed to current and notifies; the second finds an equal state, so
    // the count stays at 1.
    service->setState(State::current());
    service->setState(State::current());
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(UpdateServiceTest, RequestAddressIsTheFeedWithOnlyTheTime)
{
    service = make(QStringLiteral("1.0"), QUrl(QStringLiteral("https://updates.example.org/some/path?x=1#top")));
    // Path, query and fragment of the configured address are dropped; only scheme and host remain.
    EXPECT_EQ(service->siteURL(), kSite);
    service->check(false);
    ASSERT_EQ(net.requests.size(), 1);
    EXPECT_EQ(net.requests[0].toString(), QStringLiteral("https://updates.example.org/version.json?t=%1")
                                              .arg(clock.wallNow().toSecsSinceEpoch()));
}

TEST_F(UpdateServiceTest, UnusableSiteFailsWithoutARequest)
{
    // The first address is not https and the second has no host.
    for (const char* site : {"http://updates.example.org", "https:///version.json"}) {
        SCOPED_TRACE(site);
        service = make(QStringLiteral("1.0"), QUrl(QString::fromUtf8(site)));
        std::optional<State> reported;
        service->check(true, [&](State s) { reported = s; });
        // The callback has already run when check() returns, since no network answer is involved.
        EXPECT_EQ(reported, State::failed(kUnreadable));
    }
    EXPECT_TRUE(net.requests.isEmpty());
}

TEST_F(UpdateServiceTest, BackgroundLoopRunsAfterSixSecondsThenEverySixHours)
{
    service->startBackgroundChecks();
    EXPECT_TRUE(service->hasBackgroundTask());
    // The delay is tested from both sides: nothing at 5.9 s, one request at 6.0 s.
    clock.advance(5.9);
    EXPECT_EQ(net.requests.size(), 0);
    clock.advance(0.1);
    ASSERT_EQ(net.requests.size(), 1);
    EXPECT_TRUE(service->hasBackgroundTask()); // while its check waits for the network
    net.answerFeed(feedFor(QStringLiteral("2.0")));
    EXPECT_TRUE(service->state().isAvailable());

    // Six hours are 21600 s. The answer came without the clock moving, so the next request is due
    // exactly that long after the first.
    clock.advance(21599.9);
    EXPECT_EQ(net.requests.size(), 1);
    clock.advance(0.1);
    ASSERT_EQ(net.requests.size(), 2);
    net.answerFeed(feedFor(QStringLiteral("2.0")));

    // Switching off ends the loop.
    settings.setAutoCheckUpdates(false);
    EXPECT_FALSE(service->hasBackgroundTask());
    // More than four intervals, since 4 times 21600 is 86400, so a surviving loop would certainly
    // have asked again.
    clock.advance(100000);
    EXPECT_EQ(net.requests.size(), 2);

    // On again: a fresh six-second delay; assigning true once more restarts it, one loop only.
    settings.setAutoCheckUpdates(true);
    clock.advance(4);
    settings.setAutoCheckUpdates(true);
    // This is 9.9 s after the first switch-on but 5.9 s after the second. A first loop left
    // running would have sent its request at 6 s, so a count of 2 shows that it was replaced.
    clock.advance(5.9);
    EXPECT_EQ(net.requests.size(), 2);
    clock.advance(0.1);
    EXPECT_EQ(net.requests.size(), 3);
    net.answerFeed(feedFor(QStringLiteral("2.0")));
    clock.advance(21600);
    // One more request for one more interval; two loops would have added two.
    EXPECT_EQ(net.requests.size(), 4);
}

TEST_F(UpdateServiceTest, AutomaticChecksOffAtLaunchMakeNoRequest)
{
    settings.setAutoCheckUpdates(false);
    // Started directly, past the settings hook, so the service itself has to respect the setting.
    service->startBackgroundChecks();
    EXPECT_FALSE(service->hasBackgroundTask());
    clock.advance(100000);
    EXPECT_TRUE(net.requests.isEmpty());
    EXPECT_EQ(service->state(), State::idle());
    EXPECT_FALSE(service->lastCheck().isValid());
}

TEST_F(UpdateServiceTest, BuildWithoutASiteNeverChecksNorFails)
{
    service = make(QStringLiteral("1.0"), QUrl());
    EXPECT_FALSE(service->hasSite());
    // The setting is on, so the missing site alone accounts for the absence of checks.
    EXPECT_TRUE(settings.autoCheckUpdates());
    service->startBackgroundChecks();
    settings.setAutoCheckUpdates(false);
    // Switching on goes through the hook and asks for the loop again, which must still not start.
    settings.setAutoCheckUpdates(true);
    EXPECT_FALSE(service->hasBackgroundTask());
    bool reported = false;
    service->check(true, [&](State) { reported = true; });
    clock.advance(100000);
    EXPECT_TRUE(net.requests.isEmpty());
    // Even a manual check is dropped silently: no callback, no failure and no change of state.
    EXPECT_FALSE(reported);
    EXPECT_EQ(service->state(), State::idle());
    EXPECT_TRUE(make()->hasSite());
}

TEST_F(UpdateServiceTest, StoppingLetsTheCheckUnderWayFinishButNoMore)
{
    service->startBackgroundChecks();
    clock.advance(6);
    ASSERT_TRUE(net.hasPending());
    // Stopping ends the loop but does not cancel the request already sent, so its answer still
    // updates the state.
    service->stopBackgroundChecks();
    net.answerFeed(feedFor(QStringLiteral("1.0")));
    EXPECT_EQ(service->state(), State::current());
    // No timer is left, so the finished check did not schedule the next one.
    EXPECT_EQ(clock.pendingCount(), 0);

    // A service gone before its answer arrives is left alone.
    service->check(true);
    // Destroyed with its request still open, so the late answer must not reach into the object.
    service.reset();
    net.answer(Network::Response::failure(QStringLiteral("late")));
}

TEST_F(UpdateServiceTest, LoopEndsWhenItFindsTheSettingOff)
{
    // Built without the hook, so switching the setting off tells the service nothing.
    SettingsStore unwired(defaults); // a store that does not stop the loop itself
    UpdateService own(unwired, clock, net, QStringLiteral("1.0"), kSite);
    own.startBackgroundChecks();
    unwired.setAutoCheckUpdates(false);
    EXPECT_TRUE(own.hasBackgroundTask());
    // The loop wakes after its six seconds, reads the setting again before asking the network, and
    // ends without a request.
    clock.advance(6);
    EXPECT_FALSE(own.hasBackgroundTask());
    EXPECT_TRUE(net.requests.isEmpty());
}

} // namespace
