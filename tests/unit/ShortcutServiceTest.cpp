/*
 * Checks which key combinations ShortcutService registers, what it stores as JSON and what a key
 * press does to the panel, using in-memory defaults and a fake hot-key backend. A press enters
 * through the fake by id, waits for the event loop, then reaches the panel and the color sampler
 * through ModuleDescriptor::performHotKey. The recording panel and the fixture's handler for
 * performed append to one string list, so the tests can compare the order of effects. Call
 * drainEvents() after a press before expecting anything in that list.
 */
#include "FakeHotKeys.h"
#include "FakePlatform.h"
#include "MemoryDefaults.h"
#include "FakeColorSampler.h"
#include "Modules/Color/ColorService.h"
#include "Modules/ModuleContext.h"
#include "Modules/ModuleDescriptor.h"
#include "Services/SettingsStore.h"
#include "Platform/Facility.h"
#include "RecordingPanel.h"
#include "Services/PanelControl.h"
#include "Services/ShortcutService.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

constexpr quint32 kCommandShift = CarbonModifier::command | CarbonModifier::shift;
// These two repeat what ModuleDescriptor::hotKeyDefaults() gives the service, so a default changed
// there must be changed here too. toggleNotch has no default and starts unassigned.
const KeyCombo kClipboardDefault{9, kCommandShift};
const KeyCombo kColorDefault{8, kCommandShift};
const KeyCombo kCommandOptionN{45, CarbonModifier::command | CarbonModifier::option};

class ShortcutServiceTest : public ::testing::Test {
protected:
    // Returns a service that is not started yet, so a test can prepare stored values or clear the
    // call record first. A second call gives another instance over the same defaults, which stands
    // for a new launch.
    std::unique_ptr<ShortcutService> make()
    {
        modules.provide(&colors);
        panel.expanded = false;
        auto s = std::make_unique<ShortcutService>(
            defaults, keys, [this] { return &panel; }, ModuleDescriptor::hotKeyDefaults(),
            [this](ShortcutAction action, PanelControl& p) { ModuleDescriptor::performHotKey(action, p, modules); });
        // The entry is added when the service reports the action, which the press test expects
        // after the panel's own entries. The lambda uses the fixture, so the service must not
        // outlive it.
        QObject::connect(s.get(), &ShortcutService::performed, [this](ShortcutAction a) {
            if (a == ShortcutAction::pickColor)
                log.append(QStringLiteral("sample"));
        });
        return s;
    }
    void store(ShortcutAction action, const QVariant& value)
    {
        // Inserting into the map directly leaves writeCount() at 0, so the count shows only what
        // the service itself writes.
        defaults.values.insert(ShortcutService::defaultsKey(action), value);
    }

    MemoryDefaults defaults;
    FakeHotKeys keys;
    // Members are initialized in this order: the list must exist before the panel that writes to
    // it, and likewise each set of defaults, the sampler and the settings before the objects built
    // from them.
    QStringList log;
    RecordingPanel panel{log};
    SettingsStore settings{defaults};
    FakeHaptics haptics;
    // Kept apart from the shortcut defaults so that nothing the color service stores can disturb
    // their writeCount().
    MemoryDefaults colorDefaults;
    FakeColorSampler sampler;
    ColorService colors{colorDefaults, sampler, [this] { return &panel; }};
    ModuleContext modules{settings, haptics};
};

TEST_F(ShortcutServiceTest, NothingStoredRegistersTheTwoDefaultsAndWritesNothing)
{
    auto s = make();
    s->start();
    EXPECT_EQ(s->combos(), (ShortcutService::Combos{{ShortcutAction::openClipboard, kClipboardDefault},
                                                    {ShortcutAction::pickColor, kColorDefault}}));
    EXPECT_EQ(keys.registered, (QMap<quint32, FakeHotKeys::Combination>{{2, {9, kCommandShift}}, {3, {8, kCommandShift}}}));
    EXPECT_EQ(keys.calls, (QStringList{QStringLiteral("register 2"), QStringLiteral("register 3")}));
    EXPECT_EQ(defaults.writeCount(), 0);
    EXPECT_EQ(ShortcutService::defaultsKey(ShortcutAction::pickColor), QStringLiteral("shortcut.pickColor"));
}

TEST_F(ShortcutServiceTest, StoredValuesDecideWhetherTheDefaultApplies)
{
    struct Case {
        const char* what;
        QVariant stored;
        std::optional<KeyCombo> expected;
    };
    // Any byte array counts as a stored choice, and one that does not decode means no shortcut.
    // Other types count as nothing stored: the string holding key code 1 yields the default key
    // code 9, not 1.
    const Case cases[] = {
        {"cleared (null)", QByteArray("null"), std::nullopt},
        {"object without carbonModifiers", QByteArray(R"({"keyCode":9})"), std::nullopt},
        {"undecodable data", QByteArray("\xff\x00", 2), std::nullopt},
        {"a string, not data", QString::fromLatin1(R"({"keyCode":1,"carbonModifiers":256})"), kClipboardDefault},
        {"a number, not data", 7, kClipboardDefault},
        {"a combination", QByteArray(R"({"carbonModifiers":4096,"keyCode":49})"), KeyCombo{49, 0x1000}},
    };
    for (const Case& c : cases) {
        defaults.values.clear();
        store(ShortcutAction::openClipboard, c.stored);
        // The fake is shared by all cases, so a registration left from the one before could make
        // contains(2) true by itself.
        keys.registered.clear();
        auto s = make();
        s->start();
        EXPECT_EQ(s->combo(ShortcutAction::openClipboard), c.expected) << c.what;
        EXPECT_EQ(keys.registered.contains(2), c.expected.has_value()) << c.what;
        EXPECT_EQ(defaults.writeCount(), 0) << c.what;
    }
}

TEST_F(ShortcutServiceTest, SetAndClearWriteTheJsonAndReRegisterAtOnce)
{
    auto s = make();
    s->start();
    QSignalSpy changed(s.get(), &ShortcutService::combosChanged);

    s->set(kCommandOptionN, ShortcutAction::toggleNotch);
    // The bytes are compared exactly, so member order matters when writing, though reading accepts
    // the other order too. 2304 is 256 for command plus 2048 for option.
    EXPECT_EQ(defaults.values.value(QStringLiteral("shortcut.toggleNotch")),
              QVariant(QByteArray(R"({"keyCode":45,"carbonModifiers":2304})")));
    EXPECT_EQ(keys.registered.value(1), (FakeHotKeys::Combination{45, 2304}));
    EXPECT_TRUE(s->isRegistered(ShortcutAction::toggleNotch));

    s->set(std::nullopt, ShortcutAction::toggleNotch);
    // Clearing stores null instead of removing the key, because a missing key would bring a
    // default back at the next launch.
    EXPECT_EQ(defaults.values.value(QStringLiteral("shortcut.toggleNotch")), QVariant(QByteArray("null")));
    EXPECT_FALSE(keys.registered.contains(1));
    EXPECT_FALSE(s->combo(ShortcutAction::toggleNotch));

    // Changing a registered combination drops the old key before taking the new one.
    keys.calls.clear();
    s->set(KeyCombo{11, kCommandShift}, ShortcutAction::openClipboard);
    EXPECT_EQ(keys.calls, (QStringList{QStringLiteral("unregister 2"), QStringLiteral("register 2")}));
    EXPECT_EQ(keys.registered.value(2), (FakeHotKeys::Combination{11, kCommandShift}));

    // Every set notifies, even one that changes nothing (clearing twice).
    s->set(std::nullopt, ShortcutAction::toggleNotch);
    // The four are the assignment, the clearing, the change of openClipboard and the second
    // clearing.
    EXPECT_EQ(changed.count(), 4);

    // A cleared action stays cleared in a new instance reading the same defaults.
    auto again = make();
    // This instance is never started: the combinations can be read before any key is registered.
    EXPECT_FALSE(again->combo(ShortcutAction::toggleNotch));
    EXPECT_EQ(again->combo(ShortcutAction::openClipboard), (KeyCombo{11, kCommandShift}));
}

TEST_F(ShortcutServiceTest, AssigningTheTableOnlyStoresIt)
{
    auto s = make();
    s->start();
    QSignalSpy changed(s.get(), &ShortcutService::combosChanged);
    keys.calls.clear();
    ShortcutService::Combos table = s->combos();
    // Unlike set(), setCombos() neither registers keys nor writes defaults, and it signals only
    // when the table differs from the current one.
    s->setCombos(table);
    EXPECT_EQ(changed.count(), 0);
    table.insert(ShortcutAction::toggleNotch, kCommandOptionN);
    s->setCombos(table);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(s->combos(), table);
    EXPECT_TRUE(keys.calls.isEmpty());
    EXPECT_EQ(defaults.writeCount(), 0);
}

TEST_F(ShortcutServiceTest, ConflictNamesAnotherActionWithTheSameCombination)
{
    auto s = make();
    EXPECT_EQ(s->conflict(kClipboardDefault, ShortcutAction::openClipboard), std::nullopt);
    EXPECT_EQ(s->conflict(kClipboardDefault, ShortcutAction::toggleNotch), ShortcutAction::openClipboard);
    // Key code and modifiers must both match, so key 9 with command alone does not collide with
    // key 9 with command and shift.
    EXPECT_EQ(s->conflict(KeyCombo{9, CarbonModifier::command}, ShortcutAction::toggleNotch), std::nullopt);
    EXPECT_EQ(s->conflict(KeyCombo{8, kCommandShift}, ShortcutAction::openClipboard), ShortcutAction::pickColor);
}

TEST_F(ShortcutServiceTest, RefusedRegistrationKeepsTheCombinationStoredAndShown)
{
    keys.taken.insert({9, kCommandShift});
    keys.names = {{9, QStringLiteral("v")}};
    // display() is given no backend, so the fake is installed for this scope to supply the name of
    // key 9.
    Platform::ScopedInstall<HotKeys> installed(&keys);
    auto s = make();
    s->start();
    EXPECT_FALSE(s->isRegistered(ShortcutAction::openClipboard));
    EXPECT_TRUE(s->isRegistered(ShortcutAction::pickColor));
    ASSERT_EQ(s->combo(ShortcutAction::openClipboard), kClipboardDefault);
    EXPECT_EQ(s->combo(ShortcutAction::openClipboard)->display(), QStringLiteral("Super+Shift+V"));
    keys.press(2);
    drainEvents();
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ShortcutServiceTest, PressesActOnThePanelAfterTheLoopTurns)
{
    auto s = make();
    // toggleNotch has no default, so without this its two cases would have no key to press.
    s->set(kCommandOptionN, ShortcutAction::toggleNotch);
    s->start();

    struct Case {
        quint32 id;
        bool expanded;
        QStringList calls;
    };
    // Id 1 toggles: it dismisses an expanded panel and otherwise opens the selector. Id 2 presents
    // the clipboard in both states. Id 3 must hold the panel before sampling begins.
    const Case cases[] = {
        {1, true, {QStringLiteral("dismiss")}},
        {1, false, {QStringLiteral("present selector focus=1 hover=0")}},
        {2, false, {QStringLiteral("present clipboard focus=1 hover=0")}},
        {2, true, {QStringLiteral("present clipboard focus=1 hover=0")}},
        {3, false, {QStringLiteral("present color focus=1 hover=0"), QStringLiteral("hold 1"), QStringLiteral("sample")}},
    };
    for (const Case& c : cases) {
        log.clear();
        panel.expanded = c.expanded;
        keys.press(c.id);
        EXPECT_TRUE(log.isEmpty()) << "id " << c.id << " ran inside the backend's dispatch";
        drainEvents();
        EXPECT_EQ(log, c.calls) << "id " << c.id;
    }
    // The color key's step started the sampler, once.
    EXPECT_EQ(sampler.shows, 1);
}

TEST_F(ShortcutServiceTest, PressWithoutPanelOrAfterTheServiceIsGoneDoesNothing)
{
    ShortcutService noPanel(defaults, keys, [] { return static_cast<PanelControl*>(nullptr); },
                            ModuleDescriptor::hotKeyDefaults());
    noPanel.start();
    keys.press(2);
    drainEvents();

    auto s = make();
    s->start();
    keys.press(2);
    // The press is already waiting in the event loop here, so its delivery must not reach the
    // destroyed service.
    s.reset();
    drainEvents();
    EXPECT_TRUE(log.isEmpty());
}

TEST(ShortcutAction, RawValuesTitlesAndIds)
{
    ASSERT_EQ(ShortcutAction::allCases().size(), 3u);
    EXPECT_EQ(ShortcutAction::fromRawValue(u"pickColor"), ShortcutAction::pickColor);
    // Matching is case-sensitive. The raw value is also part of the defaults key, so renaming one
    // would lose the combinations already stored under it.
    EXPECT_EQ(ShortcutAction::fromRawValue(u"PickColor"), std::nullopt);
    EXPECT_EQ(ShortcutAction(ShortcutAction::toggleNotch).title(), QStringLiteral("Open Notch"));
    EXPECT_EQ(ShortcutAction(ShortcutAction::openClipboard).title(), QStringLiteral("Open Clipboard"));
    EXPECT_EQ(ShortcutAction(ShortcutAction::pickColor).title(), QStringLiteral("Pick Color"));
    for (ShortcutAction a : ShortcutAction::allCases())
        EXPECT_EQ(ShortcutAction::fromHotKeyId(a.hotKeyId()), a);
    EXPECT_EQ(ShortcutAction(ShortcutAction::pickColor).hotKeyId(), 3u);
    // Valid ids are 1 to 3, so 0 and 4 are the nearest values on either side.
    EXPECT_EQ(ShortcutAction::fromHotKeyId(0), std::nullopt);
    EXPECT_EQ(ShortcutAction::fromHotKeyId(4), std::nullopt);
}

} // namespace
