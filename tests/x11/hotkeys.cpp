/*
 * Drives X11HotKeys against a live X server: real key presses come from xdotool, and a second X
 * connection tests which key grabs are held. Registered combinations report their ids through a
 * handler into one list, which the tests read while waitUntil lets events arrive. Because grabs,
 * lock states, keyboard layout and modifier map belong to the server and not to a test, several
 * tests put back what they changed before the next one runs.
 */
#include "Platform/Facility.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11HotKeys.h"
#include "Services/KeyCombo.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The same two modifiers in two encodings: registerKey takes kCommandShift, while OtherClient
// grabs with the X mask kSuperShift. They must stay equivalent, or the refusal checks would probe
// a different combination.
constexpr quint32 kCommandShift = CarbonModifier::command | CarbonModifier::shift;
constexpr quint32 kV = 9, kC = 8, kY = 16, kF2 = 120;
constexpr uint16_t kSuperShift = XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT;

// Returns void because ASSERT_EQ needs it. A failure here ends only this function: the calling
// test is marked failed but runs on. execute() blocks, so the tool has exited by the time this
// returns.
void run(const QString& program, const QStringList& args)
{
    ASSERT_EQ(QProcess::execute(program, args), 0) << qPrintable(program) << ' ' << qPrintable(args.join(u' '));
}

void xdotool(const QStringList& args)
{
    run(QStringLiteral("xdotool"), args);
}

// Another X client, for holding keys before us or checking that we let them go.
class OtherClient {
public:
    OtherClient() : c_(xcb_connect(nullptr, nullptr)) {}
    // Closing the connection makes the server drop this client's grabs. A temporary OtherClient()
    // therefore holds a key only until the end of its statement, which lets the tests probe a
    // combination without keeping it.
    ~OtherClient() { xcb_disconnect(c_); }
    // True if the server granted the grab. The checked request waits for the server's reply, and
    // the server refuses when another client already holds this exact pair of key and modifiers;
    // the same key with other modifiers is a separate grab.
    bool grab(xcb_keycode_t key, uint16_t mods)
    {
        xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        xcb_generic_error_t* e = xcb_request_check(
            c_, xcb_grab_key_checked(c_, 1, root, mods, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(e);
        return e == nullptr;
    }

private:
    xcb_connection_t* c_;
};

class X11HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection = X11Connection::shared();
        ASSERT_NE(connection, nullptr);
        keys = std::make_unique<X11HotKeys>(connection);
        keys->setHandler([this](quint32 id) { fired.append(id); });
    }

    qsizetype firedCount(quint32 id) const { return fired.count(id); }

    // Presses super+shift+F2, registered as a marker: once it arrives, every earlier key event has.
    void sync()
    {
        // Registered on first use, so tests that never call sync() leave F2 alone. Id 99 stays
        // clear of the small ids the tests register.
        if (!markerRegistered_) {
            markerRegistered_ = keys->registerKey(99, kF2, kCommandShift);
            ASSERT_TRUE(markerRegistered_);
        }
        // Earlier markers stay in the list, so wait for one more than there were, not for the
        // first.
        const qsizetype before = firedCount(99);
        xdotool({QStringLiteral("key"), QStringLiteral("super+shift+F2")});
        ASSERT_TRUE(waitUntil([&] { return firedCount(99) > before; }));
    }

    X11Connection* connection = nullptr;
    std::unique_ptr<X11HotKeys> keys;
    // Ids in the order they fired, one entry per firing.
    QList<quint32> fired;

private:
    bool markerRegistered_ = false;
};

TEST_F(X11HotKeysTest, EveryMappedPositionResolvesBothWays)
{
    int mapped = 0;
    for (quint32 code = 0; code < 128; ++code) {
        if (!X11HotKeys::xkbKeyName(code))
            continue;
        ++mapped;
        const std::optional<xcb_keycode_t> key = keys->keycode(code);
        ASSERT_TRUE(key) << "code " << code << " <" << X11HotKeys::xkbKeyName(code) << ">";
        EXPECT_EQ(keys->keyCodeForScanCode(*key), code) << "code " << code;
    }
    // Positions without a name are skipped above, so this keeps the loop from passing on an almost
    // empty table.
    EXPECT_GT(mapped, 100);
    EXPECT_STREQ(X11HotKeys::xkbKeyName(kV), "AB04");
    EXPECT_EQ(X11HotKeys::xkbKeyName(52), nullptr);
    // 0x1b00 has four bits set (0x1000, 0x0800, 0x0200, 0x0100), and four X modifiers come out.
    EXPECT_EQ(X11HotKeys::xModifiers(0x1b00),
              XCB_MOD_MASK_4 | XCB_MOD_MASK_1 | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT);
}

TEST_F(X11HotKeysTest, PressReachesTheHandlerNotTheFocusedWindowWhateverTheLocks)
{
    QProcess helper;
    QByteArray log;
    QObject::connect(&helper, &QProcess::readyReadStandardOutput, [&] { log += helper.readAllStandardOutput(); });
    helper.start(qEnvironmentVariable("QB_HELPERS") + QStringLiteral("/qb-keylogwindow"), {});
    ASSERT_TRUE(helper.waitForStarted());
    // Without the focus the window would receive no keys at all, and the check that V never
    // reached it would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return log.contains("focus\n"); }, 10000));

    ASSERT_TRUE(keys->registerKey(2, kV, kCommandShift));
    EXPECT_EQ(keys->numLockMask(), XCB_MOD_MASK_2);
    // A grab matches the modifier state exactly, locks included, so one combination needs four
    // grabs: no lock, Num Lock, Caps Lock and both.
    const QStringList locks[] = {{}, {QStringLiteral("Num_Lock")}, {QStringLiteral("Caps_Lock")},
                                 {QStringLiteral("Num_Lock"), QStringLiteral("Caps_Lock")}};
    qsizetype expected = 0;
    for (const QStringList& on : locks) {
        for (const QString& lock : on)
            xdotool({QStringLiteral("key"), lock});
        xdotool({QStringLiteral("key"), QStringLiteral("super+shift+v")});
        ++expected;
        EXPECT_TRUE(waitUntil([&] { return firedCount(2) == expected; })) << qPrintable(on.join(u'+'));
        // A second press switches the lock off again, so each round starts with none on.
        for (const QString& lock : on)
            xdotool({QStringLiteral("key"), lock});
    }

    // A key nobody grabbed does reach the window; the grabbed V never did.
    xdotool({QStringLiteral("key"), QStringLiteral("x")});
    // X is pressed after all the Vs, so once it is logged, a leaked V would be in the log already.
    EXPECT_TRUE(waitUntil([&] { return log.contains(QByteArray("key ") + QByteArray::number(Qt::Key_X, 16)); }));
    EXPECT_FALSE(log.contains(QByteArray("key ") + QByteArray::number(Qt::Key_V, 16))) << log.constData();
    // Four entries of id 2, one for each lock state.
    EXPECT_EQ(fired, QList<quint32>(4, 2));

    helper.kill();
    helper.waitForFinished();
}

TEST_F(X11HotKeysTest, NumLockIsFoundFromTheModifierMap)
{
    // The modifier map is shared by the whole display. The guard restores it even when an ASSERT
    // leaves the test early.
    const auto restore = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("xmodmap"), {QStringLiteral("-e"), QStringLiteral("clear mod3"),
                                                      QStringLiteral("-e"), QStringLiteral("add mod2 = Num_Lock")});
    });
    ASSERT_TRUE(keys->registerKey(2, kV, kCommandShift));
    run(QStringLiteral("xmodmap"), {QStringLiteral("-e"), QStringLiteral("clear mod2"), QStringLiteral("-e"),
                                    QStringLiteral("add mod3 = Num_Lock")});
    // The combination was registered while Num Lock was still on mod2, so the press below fires
    // only if the grabs were renewed for mod3.
    ASSERT_TRUE(waitUntil([&] { return keys->numLockMask() == XCB_MOD_MASK_3; }));

    xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")});
    xdotool({QStringLiteral("key"), QStringLiteral("super+shift+v")});
    xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")});
    EXPECT_TRUE(waitUntil([&] { return firedCount(2) == 1; }));
}

TEST_F(X11HotKeysTest, CombinationHeldByAnotherProgramIsRefusedAndNothingStaysTaken)
{
    const xcb_keycode_t v = *keys->keycode(kV);
    const uint16_t numLock = keys->numLockMask();
    {
        // Holds only the plain combination, so the three lock variants are still free for
        // registerKey to take before it is refused.
        OtherClient first;
        ASSERT_TRUE(first.grab(v, kSuperShift));
        LogCapture log("quillbay.hotkeys");
        EXPECT_FALSE(keys->registerKey(2, kV, kCommandShift));
        // Named as the settings window names it.
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("Super+Shift+V is held by another program"))) << qPrintable(log.lines[0]);

        // The lock variants we had taken before the refusal were let go.
        OtherClient third;
        EXPECT_TRUE(third.grab(v, kSuperShift | XCB_MOD_MASK_LOCK));
        EXPECT_TRUE(third.grab(v, kSuperShift | numLock));
        EXPECT_TRUE(third.grab(v, kSuperShift | numLock | XCB_MOD_MASK_LOCK));
    }

    // Once the others quit it can be taken, by one id only.
    EXPECT_TRUE(keys->registerKey(2, kV, kCommandShift));
    // The refused id is not used up: it can take another combination on the next line.
    EXPECT_FALSE(keys->registerKey(3, kV, kCommandShift));
    EXPECT_TRUE(keys->registerKey(3, kC, kCommandShift));
    EXPECT_FALSE(keys->registerKey(4, 52, kCommandShift)); // no position
    EXPECT_FALSE(OtherClient().grab(v, kSuperShift | numLock));

    keys->unregisterKey(2);
    EXPECT_TRUE(OtherClient().grab(v, kSuperShift | numLock));
}

TEST_F(X11HotKeysTest, ALockVariantHeldElsewhereLeavesThePlainCombinationWorking)
{
    const xcb_keycode_t v = *keys->keycode(kV);
    const uint16_t numLock = keys->numLockMask();
    OtherClient capsHolder;
    ASSERT_TRUE(capsHolder.grab(v, kSuperShift | XCB_MOD_MASK_LOCK));
    // Unlike the plain combination in the test above, a lock variant held elsewhere does not make
    // registration fail.
    ASSERT_TRUE(keys->registerKey(2, kV, kCommandShift));
    // Every variant that was free is ours.
    EXPECT_FALSE(OtherClient().grab(v, kSuperShift));
    EXPECT_FALSE(OtherClient().grab(v, kSuperShift | numLock));
    EXPECT_FALSE(OtherClient().grab(v, kSuperShift | numLock | XCB_MOD_MASK_LOCK));

    xdotool({QStringLiteral("key"), QStringLiteral("super+shift+v")});
    EXPECT_TRUE(waitUntil([&] { return firedCount(2) == 1; }));

    keys->unregisterKey(2);
    EXPECT_TRUE(OtherClient().grab(v, kSuperShift));
}

TEST_F(X11HotKeysTest, SuspendingLetsEveryCombinationGoUntilResumed)
{
    const xcb_keycode_t c = *keys->keycode(kC);
    ASSERT_TRUE(keys->registerKey(3, kC, kCommandShift));
    // The registration itself is kept; only the grabs are released, and resuming takes them again
    // without another registerKey.
    keys->setSuspended(true);
    EXPECT_TRUE(OtherClient().grab(c, kSuperShift));

    // Registering while suspended still says whether another program holds the keys.
    {
        OtherClient holder;
        ASSERT_TRUE(holder.grab(*keys->keycode(kY), kSuperShift));
        EXPECT_FALSE(keys->registerKey(5, kY, kCommandShift));
    }
    EXPECT_TRUE(keys->registerKey(2, kV, kCommandShift));
    // True although the registration succeeded: nothing is grabbed until resumed. The probe lets
    // go at the end of this line, leaving V free for the resume.
    EXPECT_TRUE(OtherClient().grab(*keys->keycode(kV), kSuperShift));

    keys->setSuspended(false);
    EXPECT_FALSE(OtherClient().grab(c, kSuperShift));
    EXPECT_FALSE(OtherClient().grab(*keys->keycode(kV), kSuperShift));
    xdotool({QStringLiteral("key"), QStringLiteral("super+shift+c")});
    EXPECT_TRUE(waitUntil([&] { return firedCount(3) == 1; }));
}

TEST_F(X11HotKeysTest, HeldKeyFiresOnce)
{
    // Repeat starts after 150 ms at 40 a second, so the fourth press arrives about 200 ms after
    // the first (0, 150, 175, 200).
    run(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("rate"), QStringLiteral("150"), QStringLiteral("40")});
    ASSERT_TRUE(keys->registerKey(2, kV, kCommandShift));
    const xcb_keycode_t v = *keys->keycode(kV);
    int presses = 0;
    // Counts the raw presses beside the handler, to show that repeats really arrived. The mask
    // 0x7f strips the bit that marks events sent by another client.
    const int filter = connection->addEventFilter([&](xcb_generic_event_t* e) {
        if ((e->response_type & 0x7f) == XCB_KEY_PRESS && reinterpret_cast<xcb_key_press_event_t*>(e)->detail == v)
            ++presses;
    });
    // The filter refers to locals of this test, so it must be gone before they are, on an early
    // return too.
    const auto removeFilter = qScopeGuard([&] { connection->removeEventFilter(filter); });

    xdotool({QStringLiteral("keydown"), QStringLiteral("super+shift+v")});
    // The server repeats the held key: several presses arrive, one action fires.
    EXPECT_TRUE(waitUntil([&] { return presses >= 4; }));
    xdotool({QStringLiteral("keyup"), QStringLiteral("super+shift+v")});
    // An extra firing that never comes cannot be waited for. After the marker, every repeat has
    // been handled and the count is final.
    sync();
    EXPECT_EQ(firedCount(2), 1) << presses << " presses";

    // Released, the next press fires again.
    xdotool({QStringLiteral("key"), QStringLiteral("super+shift+v")});
    EXPECT_TRUE(waitUntil([&] { return firedCount(2) == 2; }));
}

TEST_F(X11HotKeysTest, NamesAndGrabsFollowTheLayout)
{
    const auto restore = qScopeGuard([] { QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("us")}); });
    // keyName() and display() are given no HotKeys object, so this instance is installed for them
    // while the test runs.
    Platform::ScopedInstall<HotKeys> installed(keys.get());
    EXPECT_EQ(KeyCombo::keyName(kY), QStringLiteral("Y"));
    EXPECT_EQ((KeyCombo{kV, kCommandShift}).display(), QStringLiteral("Super+Shift+V"));
    ASSERT_TRUE(keys->registerKey(5, kY, kCommandShift));

    QSignalSpy changed(keys.get(), &HotKeys::layoutChanged);
    run(QStringLiteral("setxkbmap"), {QStringLiteral("de")});
    // The signal alone is not enough; the name must have changed too before the other names are
    // read.
    ASSERT_TRUE(waitUntil([&] { return !changed.isEmpty() && KeyCombo::keyName(kY) == QStringLiteral("Z"); }));
    EXPECT_EQ(KeyCombo::keyName(6), QStringLiteral("Y"));
    EXPECT_EQ(KeyCombo::keyName(41), QStringLiteral("Ö"));
    EXPECT_EQ(KeyCombo::keyName(50), QStringLiteral("?"));  // dead circumflex
    EXPECT_EQ(KeyCombo::keyName(122), QStringLiteral("?")); // F1 types nothing
    EXPECT_EQ(KeyCombo::keyName(52), QStringLiteral("?"));  // no position

    // The position is what was registered: on a German layout Z sits where Y was.
    xdotool({QStringLiteral("key"), QStringLiteral("super+shift+z")});
    // xdotool finds the key that types z in the current layout, which is now position 16, the one
    // registered as kY.
    EXPECT_TRUE(waitUntil([&] { return firedCount(5) == 1; }));

    // A layout without Latin letters first: names come from the Latin one beside it.
    changed.clear();
    run(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("ru,us")});
    ASSERT_TRUE(waitUntil([&] { return !changed.isEmpty(); }));
    EXPECT_EQ(KeyCombo::keyName(kY), QStringLiteral("Y"));
}

} // namespace
