/*
 * Checks the wording, ordering and arithmetic behind the settings pages and a few of their
 * controls, without showing a window. Much of it is tables of cases run through static functions
 * that take all their input as arguments, with the case name put in the trace so that a failure
 * tells which row broke. Where stored state matters, a SettingsStore or ShortcutService is built
 * over a MemoryDefaults, which must be declared first because the service works on it. The
 * expected strings are the exact text a user reads, so a change of wording in the pages has to be
 * made here as well.
 */
#include "Core/KeyField.h"
#include "Core/NotchThemeSwatch.h"
#include "Core/Palette.h"
#include "Core/SegmentedPicker.h"
#include "FakeHotKeys.h"
#include "MemoryDefaults.h"
#include "Modules/ModuleDescriptor.h"
#include "Platform/Facility.h"
#include "Services/SettingsStore.h"
#include "Services/ShortcutService.h"
#include "Settings/AboutSettings.h"
#include "Settings/GeneralSettings.h"
#include "Settings/ModulesSettings.h"
#include "Settings/PrivacySettings.h"
#include "Settings/SettingsSection.h"
#include "Settings/ShortcutRecorder.h"

#include <gtest/gtest.h>

#include <limits>

#include <functional>

using State = UpdateService::State;
using Release = UpdateService::Release;

// The three lists run in parallel with allCases(), so index i must mean the same section in all
// four. Moving a section means moving its entry in each list.
TEST(SettingsSection, RawValuesTitlesAndSymbolsInSidebarOrder)
{
    const QStringList raws{"general", "modules", "shortcuts", "appearance", "privacy", "about"};
    const QStringList titles{"General", "Modules", "Shortcuts", "Appearance", "Privacy", "About"};
    const QStringList symbols{"gearshape", "square.grid.2x2", "command", "circle.lefthalf.filled", "hand.raised", "info.circle"};
    // An ASSERT, because the loop below indexes six entries and would run past the end of a
    // shorter list.
    ASSERT_EQ(SettingsSection::allCases().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const SettingsSection s = SettingsSection::allCases()[size_t(i)];
        EXPECT_EQ(s.rawValue(), raws[i]);
        EXPECT_EQ(s.title(), titles[i]);
        EXPECT_EQ(s.symbol(), symbols[i]);
        // The raw value must lead back to the same section. The lookup is exact: "General" with a
        // capital and the empty string find nothing.
        EXPECT_EQ(SettingsSection::fromRawValue(raws[i]), s);
    }
    EXPECT_FALSE(SettingsSection::fromRawValue(u"General"));
    EXPECT_FALSE(SettingsSection::fromRawValue(u""));
}

// The title depends on the state and, when idle, on the running version. The subtitle also weighs
// the automatic setting and the last check, and may be absent altogether.
TEST(AboutSettings, StatusTitleAndSubtitleByState)
{
    const QDateTime checked = QDateTime(QDate(2026, 3, 4), QTime(9, 30)); // local time
    // Two releases that differ only in their notes. With notes the subtitle shows them; without,
    // it falls back to naming the version in use.
    const Release withNotes{QStringLiteral("2.0"), QUrl(QStringLiteral("https://x.example/r")), QStringLiteral("Faster.")};
    const Release bare{QStringLiteral("2.0"), QUrl(QStringLiteral("https://x.example/r")), QString()};
    struct Case {
        const char* name;
        State state;
        bool autoCheck;
        QDateTime lastCheck;
        QString title;
        // No value means that no subtitle is given, which differs from an empty one.
        std::optional<QString> subtitle;
    };
    // The automatic setting shows only when idle: "checking" and "current, checked" both have it
    // off and say nothing of it. The date likewise shows only when current, though the checking,
    // available and failed rows pass one too.
    const QList<Case> cases{
        {"idle, automatic on", State::idle(), true, {}, "Version 1.0", std::nullopt},
        {"idle, automatic off", State::idle(), false, {}, "Version 1.0", QStringLiteral("Automatic checks are off.")},
        {"checking", State::checking(), false, checked, "Checking…", std::nullopt},
        {"current, never checked", State::current(), true, {}, "You're up to date", std::nullopt},
        {"current, checked", State::current(), false, checked, "You're up to date",
         QStringLiteral("Last checked Mar 4, 2026 at 9:30 AM.")},
        {"available with notes", State::available(withNotes), true, checked, "Version 2.0 is available", QStringLiteral("Faster.")},
        {"available without notes", State::available(bare), true, checked, "Version 2.0 is available",
         QStringLiteral("You're on 1.0.")},
        {"failed keeps the message, not the date", State::failed(QStringLiteral("The update server answered 404.")), true,
         checked, "Couldn't check for updates", QStringLiteral("The update server answered 404.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AboutSettings::statusTitle(c.state, QStringLiteral("1.0")), c.title);
        const auto sub = AboutSettings::statusSubtitle(c.state, c.autoCheck, c.lastCheck, QStringLiteral("1.0"));
        // Must stop the test on a mismatch, since the last line of the loop dereferences both
        // optionals.
        ASSERT_EQ(sub.has_value(), c.subtitle.has_value());
        if (!sub)
            continue;
        EXPECT_EQ(*sub, *c.subtitle);
    }
}

TEST(AboutSettings, FooterNamesTheUpdateHost)
{
    // The host is put into the sentence from the argument, so the text names whichever server is
    // passed in.
    EXPECT_EQ(AboutSettings::updatesFooter(QStringLiteral("updates.example.org")),
              QStringLiteral("The check reads a small file on updates.example.org and sends nothing about you or your "
                             "computer. It is the only thing in the app that uses the network."));
    // The version need only be present, while the build number is pinned to an exact value.
    EXPECT_FALSE(AboutSettings::shortVersion().isEmpty());
    EXPECT_EQ(AboutSettings::buildVersion(), QStringLiteral("1"));
}

// At most one message is shown. With showing off and no shortcut the hint wins whatever the login
// status; otherwise RequiresApproval gives its own message, and Enabled and NotFound give none.
TEST(GeneralSettings, BehaviorFooter)
{
    using S = LoginItem::Status;
    const QString hint = QStringLiteral("With this off, set an Open Notch shortcut so you can still reach your tools.");
    const QString approval = QStringLiteral("Launch at login is turned off in your desktop's startup applications.");
    struct Case {
        const char* name;
        bool show;
        bool shortcut;
        S status;
        std::optional<QString> footer;
    };
    const QList<Case> cases{
        {"off, no shortcut", false, false, S::NotRegistered, hint},
        {"off, no shortcut, awaiting approval: the hint comes first", false, false, S::RequiresApproval, hint},
        {"off with a shortcut, awaiting approval", false, true, S::RequiresApproval, approval},
        {"off with a shortcut", false, true, S::Enabled, std::nullopt},
        {"on, awaiting approval", true, false, S::RequiresApproval, approval},
        {"on", true, false, S::NotFound, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GeneralSettings::behaviorFooter(c.show, c.shortcut, c.status), c.footer);
    }
}

TEST(GeneralSettings, HoverDelayTitlesAndChoices)
{
    // Titles are collected in the order of hoverDelays(), so this also fixes which index stands
    // for which delay. The index checks below rest on that order.
    QStringList titles;
    for (double d : GeneralSettings::hoverDelays())
        titles.append(GeneralSettings::hoverDelayTitle(d));
    EXPECT_EQ(titles, QStringList({"Off (click to open)", "0.3 s", "0.5 s", "1 s", "1.5 s", "2 s"}));
    EXPECT_EQ(GeneralSettings::hoverDelayIndex(0), 0);
    EXPECT_EQ(GeneralSettings::hoverDelayIndex(0.3), 1);
    EXPECT_EQ(GeneralSettings::hoverDelayIndex(1.0), 3);
    // A value stored by hand shows the nearest choice, never a blank picker.
    const struct {
        // The nearest choice is the one at the smallest distance: 0.8 is 0.3 from 0.5 but 0.2 from
        // 1, so index 3, while 0.7 is nearer to 0.5, so index 2. Values beyond either end take the
        // end. Infinity is equally far from all choices and NaN compares false with everything, so
        // neither can be settled by distance alone; they must give 5 and 0.
        double seconds;
        int index;
    } nearest[] = {{30, 5},   {2.2, 5}, {0.7, 2},  {0.8, 3}, {1.2, 3}, {0.1, 0}, {0.2, 1},
                   {-1, 0},   {std::numeric_limits<double>::infinity(), 5},
                   {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& n : nearest) {
        SCOPED_TRACE(n.seconds);
        EXPECT_EQ(GeneralSettings::hoverDelayIndex(n.seconds), n.index);
    }
}

// The dragged row ends up at the index the target had. Clipboard dropped on assets goes from 0 to
// 2 and lands after it; projects dropped on color goes from 3 to 1 and lands before it.
TEST(ModulesSettings, MoveForADragEnteringARow)
{
    using M = VarekModule;
    const VarekModuleList order{M::clipboard, M::color, M::assets, M::projects, M::imageInfo, M::audioInfo};
    struct Case {
        const char* name;
        QString dragged;
        VarekModule target;
        // No value means that the drag changes nothing: the row is over itself, or the dragged
        // text isn't exactly the raw name of a tool. Any text can be dropped here, so case and
        // spaces count.
        std::optional<VarekModuleList> result;
    };
    const QList<Case> cases{
        {"down onto a later row", "clipboard", M::assets,
         VarekModuleList{M::color, M::assets, M::clipboard, M::projects, M::imageInfo, M::audioInfo}},
        {"up onto an earlier row", "projects", M::color,
         VarekModuleList{M::clipboard, M::projects, M::color, M::assets, M::imageInfo, M::audioInfo}},
        {"first onto last: to the end", "clipboard", M::audioInfo,
         VarekModuleList{M::color, M::assets, M::projects, M::imageInfo, M::audioInfo, M::clipboard}},
        {"last onto first: to the front", "audioInfo", M::clipboard,
         VarekModuleList{M::audioInfo, M::clipboard, M::color, M::assets, M::projects, M::imageInfo}},
        {"onto itself", "assets", M::assets, std::nullopt},
        {"foreign text", "Hello from another app", M::assets, std::nullopt},
        {"a name in other case", "ImageInfo", M::assets, std::nullopt},
        {"a name with spaces", " color", M::assets, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto move = ModulesSettings::moveFor(order, c.dragged, c.target);
        ASSERT_EQ(move.has_value(), c.result.has_value());
        if (!move)
            continue;
        // Each case moves a copy, so that all start from the same order. The pair goes to move()
        // unchanged, which checks that moveFor counts positions the way the list does.
        VarekModuleList moved = order;
        moved.move(move->first, move->second);
        EXPECT_EQ(moved, *c.result);
    }
}

// The order and the enabled set are separate: a tool that is off still has a place in the order
// and can be dragged there.
TEST(ModulesSettings, ReorderKeepsDisabledToolsAndTheirPlaces)
{
    MemoryDefaults defaults;
    SettingsStore settings(defaults);
    settings.removeEnabledModule(VarekModule::assets);
    // Assets is already off at this point, yet it must be found in the order and moved to the
    // front.
    const auto move = ModulesSettings::moveFor(settings.moduleOrder(), QStringLiteral("assets"), VarekModule::clipboard);
    ASSERT_TRUE(move);
    settings.moveModule(move->first, move->second);
    EXPECT_EQ(settings.moduleOrder().first(), VarekModule::assets);
    EXPECT_FALSE(settings.enabledModules().contains(VarekModule::assets));
    EXPECT_FALSE(settings.activeModules().contains(VarekModule::assets));
    // Switching a tool off keeps its place in the order.
    settings.removeEnabledModule(VarekModule::projects);
    // Moving assets from 2 to 0 pushed clipboard and color down by one and left projects at 3.
    // Switching projects off must not take it out of that place.
    EXPECT_EQ(settings.moduleOrder().indexOf(VarekModule::projects), 3);
}

// Each press is judged from the key, its modifiers, the key code and the action being recorded,
// against the combinations the service already holds. These are the defaults, since nothing is
// stored.
TEST(ShortcutRecorder, ClassifiesEachPress)
{
    MemoryDefaults defaults;
    FakeHotKeys hotKeys;
    // Gives the fake keyboard the letters for the codes used below, from which the displayed names
    // such as "Shift+A" are made.
    hotKeys.names = {{0, QStringLiteral("a")}, {9, QStringLiteral("v")}, {8, QStringLiteral("c")}};
    // Installed for this scope only. hotKeys is declared before it and so outlives the
    // installation.
    Platform::ScopedInstall<HotKeys> install(&hotKeys);
    ShortcutService shortcuts(defaults, hotKeys, [] { return nullptr; }, ModuleDescriptor::hotKeyDefaults());
    using Kind = ShortcutRecorder::Outcome::Kind;
    const auto cmdShift = Qt::MetaModifier | Qt::ShiftModifier;
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        // No value means a key outside the table. Code 0 is a real key, A, so presence must be
        // tested and not whether the code is non-zero.
        std::optional<quint32> code;
        ShortcutAction action;
        Kind kind;
        QString display;                       // accepted or refused combination
        // The action that already owns the combination, set for a conflict only.
        std::optional<ShortcutAction> conflict;
    };
    // Escape, BackSpace and Delete act on the recorder itself, with or without a modifier. Other
    // keys need a known code and at least one modifier, and Shift alone is enough. Super+Shift+V
    // belongs to openClipboard, so it is a conflict for pickColor but accepted for openClipboard
    // itself.
    const QList<Case> cases{
        {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, std::nullopt, ShortcutAction::toggleNotch, Kind::ignore, {}, {}},
        {"Caps Lock", Qt::Key_CapsLock, Qt::NoModifier, std::nullopt, ShortcutAction::toggleNotch, Kind::ignore, {}, {}},
        {"Escape keeps", Qt::Key_Escape, Qt::MetaModifier, 53, ShortcutAction::toggleNotch, Kind::cancel, {}, {}},
        {"BackSpace clears", Qt::Key_Backspace, Qt::NoModifier, 51, ShortcutAction::openClipboard, Kind::clear, {}, {}},
        {"Delete with a modifier clears", Qt::Key_Delete, Qt::MetaModifier, 117, ShortcutAction::openClipboard, Kind::clear, {}, {}},
        {"bare A", Qt::Key_A, Qt::NoModifier, 0, ShortcutAction::toggleNotch, Kind::ignore, {}, {}},
        {"Shift+A", Qt::Key_A, Qt::ShiftModifier, 0, ShortcutAction::toggleNotch, Kind::accept, "Shift+A", {}},
        {"Shift+A with Caps Lock on", Qt::Key_A, Qt::ShiftModifier, 0, ShortcutAction::pickColor, Kind::accept, "Shift+A", {}},
        {"a key outside the table", Qt::Key_F13, Qt::MetaModifier, std::nullopt, ShortcutAction::toggleNotch, Kind::ignore, {}, {}},
        {"another action's combination", Qt::Key_V, cmdShift, 9, ShortcutAction::pickColor, Kind::conflict, "Super+Shift+V",
         ShortcutAction::openClipboard},
        {"its own combination", Qt::Key_V, cmdShift, 9, ShortcutAction::openClipboard, Kind::accept, "Super+Shift+V", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = ShortcutRecorder::classify(c.key, c.mods, c.code, c.action, shortcuts);
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(out.conflict, c.conflict);
        // A refused combination is still returned, so that it can be named next to the conflict.
        // The other outcomes leave display empty and their combo unchecked.
        if (!c.display.isEmpty()) {
            ASSERT_TRUE(out.combo);
            EXPECT_EQ(out.combo->display(), c.display);
        }
    }
}

TEST(PrivacySettings, ExcludedAppsParseAndJoin)
{
    struct Case {
        const char* name;
        QString text;
        QStringList apps;
    };
    // Text is cut at any line ending, then each line is trimmed and dropped if nothing is left. A
    // CRLF must not leave a carriage return at the end of a name, or the name would no longer
    // match an app.
    const QList<Case> cases{
        {"empty", "", {}},
        {"blank lines and surrounding spaces go", "one\n\n  two  \n\t\n", {"one", "two"}},
        {"CRLF", "com.bitwarden.desktop\r\norg.keepassxc.KeePassXC\r\n", {"com.bitwarden.desktop", "org.keepassxc.KeePassXC"}},
        {"lone CR", "a\rb", {"a", "b"}},
        {"Unicode line and paragraph separators", QStringLiteral("a\u2028b\u2029c"), {"a", "b", "c"}},
        {"inner spaces stay", "  my app  \n", {"my app"}},
        {"case is kept", "Org.Example", {"Org.Example"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrivacySettings::parseExcludedApps(c.text), c.apps);
    }
    // Joining puts line breaks between names and none at the end; an empty list gives empty text,
    // which parses back to an empty list.
    EXPECT_EQ(PrivacySettings::joinExcludedApps({"a", "b"}), QStringLiteral("a\nb"));
    EXPECT_EQ(PrivacySettings::joinExcludedApps({}), QString());
}

// An empty list that was saved and a key that was never written must stay distinct. If they were
// confused, the defaults would come back after each restart.
TEST(PrivacySettings, AnEmptiedListStaysEmptyAfterReload)
{
    MemoryDefaults defaults;
    {
        // The inner scope ends this store before the next one starts, so only what reached
        // defaults can carry over.
        SettingsStore settings(defaults);
        ASSERT_FALSE(settings.excludedApps().isEmpty()); // the defaults apply while the key is missing
        settings.setExcludedApps(PrivacySettings::parseExcludedApps(QString()));
    }
    SettingsStore reloaded(defaults);
    EXPECT_TRUE(reloaded.excludedApps().isEmpty());
}

TEST(PrivacySettings, FooterShowsTheSupportFolderFromHome)
{
    // The home folder at the start of the path is shortened to a tilde.
    EXPECT_EQ(PrivacySettings::historyFooter(QStringLiteral("/home/ann/.local/share/Quillbay"), QStringLiteral("/home/ann")),
              QStringLiteral("History is stored only on this computer, in ~/.local/share/Quillbay. Nothing is ever uploaded."));
    // The home folder must match as a whole folder name: "/home/anna" begins with the letters of
    // "/home/ann" but lies outside it.
    EXPECT_EQ(PrivacySettings::displayPath(QStringLiteral("/home/anna/x"), QStringLiteral("/home/ann")),
              QStringLiteral("/home/anna/x"));
    // With the root as home every absolute path would count as inside it, so the path is left as
    // it is.
    EXPECT_EQ(PrivacySettings::displayPath(QStringLiteral("/data/q"), QStringLiteral("/")), QStringLiteral("/data/q"));
}

// Columns are at least 118 wide with gaps of 10, so n of them need n * 118 + (n - 1) * 10. Two
// need 246, and at 245 only one fits. Three need 374, and 373 falls back to two. The result never
// drops below one, even at width 0, so a layout can divide by it.
TEST(NotchThemeSwatch, AdaptiveColumns)
{
    EXPECT_EQ(adaptiveColumns(245), 1);
    EXPECT_EQ(adaptiveColumns(246), 2);
    EXPECT_EQ(adaptiveColumns(117), 1);
    EXPECT_EQ(adaptiveColumns(0), 1);
    EXPECT_EQ(adaptiveColumns(3 * 118 + 2 * 10), 3);
    EXPECT_EQ(adaptiveColumns(3 * 118 + 2 * 10 - 1), 2);
}

// Compares one theme under both schemes: the tint turns from black to white, the wash gets weaker
// and only the dark look adds its light.
TEST(NotchThemeSwatch, LookFollowsTheSchemeAndTheTheme)
{
    const auto dark = NotchThemeSwatch::look(ColorScheme::dark, NotchTheme::ember, 200);
    const auto light = NotchThemeSwatch::look(ColorScheme::light, NotchTheme::ember, 200);
    EXPECT_TRUE(dark.washPlusLighter);
    EXPECT_FALSE(light.washPlusLighter);
    // Colours are compared with a tolerance because QColor keeps its channels as rounded integers,
    // so a fraction doesn't come back exactly.
    EXPECT_NEAR(dark.tint.alphaF(), 0.688, 0.005);
    EXPECT_EQ(dark.tint.red(), 0);
    EXPECT_NEAR(light.tint.alphaF(), 0.7224, 0.005);
    EXPECT_EQ(light.tint.red(), 255);
    EXPECT_NEAR(dark.washOpacity, 0.30 * 1.5, 1e-9);
    EXPECT_NEAR(light.washOpacity, 0.16 * 1.5, 1e-9);
    EXPECT_NEAR(dark.desktopTop.redF(), 0.44, 0.01);
    EXPECT_NEAR(light.desktopBottom.redF(), 0.52, 0.01);
    // This radius grows with the size passed in: 0.72 of 200 is 144.
    EXPECT_DOUBLE_EQ(dark.washMask.endRadius, 0.72 * 200);
    EXPECT_DOUBLE_EQ(dark.rimMask.endRadius, 120);
    EXPECT_EQ(dark.seam, NotchTheme(NotchTheme::ember).seamGradient(ColorScheme::dark));
    // Frost is the one theme whose colours flip with the scheme.
    EXPECT_NE(NotchThemeSwatch::look(ColorScheme::light, NotchTheme::frost, 200).wash,
              NotchThemeSwatch::look(ColorScheme::dark, NotchTheme::frost, 200).wash);

    // The second argument runs from 0, not selected, to 1, selected. Only the two ends are pinned
    // here.
    const auto on = NotchThemeSwatch::ring(ColorScheme::light, 1);
    const auto off = NotchThemeSwatch::ring(ColorScheme::light, 0);
    EXPECT_EQ(on.color, Palette::semantic(Palette::Semantic::accent, ColorScheme::light));
    EXPECT_DOUBLE_EQ(on.width, 2);
    EXPECT_EQ(off.color, Palette::semantic(Palette::Semantic::separator, ColorScheme::light));
    EXPECT_DOUBLE_EQ(off.width, 0.5);
}

// The two flags given to KeyFieldStyle::look are hovered and recording, in that order.
TEST(KitControls, KeyFieldAndSegmentLooks)
{
    const auto rest = KeyFieldStyle::look(ColorScheme::dark, false, false);
    const auto hovered = KeyFieldStyle::look(ColorScheme::dark, true, false);
    const auto recording = KeyFieldStyle::look(ColorScheme::dark, false, true);
    const QColor quaternary = Palette::semantic(Palette::Semantic::quaternary, ColorScheme::dark);
    // The fill scales the alpha the palette colour already has and doesn't replace it, so it
    // follows a change in the palette.
    EXPECT_NEAR(rest.fill.alphaF(), quaternary.alphaF() * 0.45, 0.005);
    EXPECT_NEAR(hovered.fill.alphaF(), quaternary.alphaF() * 0.8, 0.005);
    // Recording has the hover fill even when the pointer is elsewhere; the accent outline and text
    // are what set it apart.
    EXPECT_EQ(recording.fill, hovered.fill);
    EXPECT_EQ(rest.outline.alpha(), 0);
    EXPECT_EQ(recording.outline, Palette::semantic(Palette::Semantic::accent, ColorScheme::dark));
    EXPECT_EQ(recording.text, recording.outline);
    EXPECT_EQ(rest.text, Palette::semantic(Palette::Semantic::primary, ColorScheme::dark));

    const QList<QRectF> s = SegmentedPickerStyle::segments(240, 3);
    // Guards the indexing of s[0] and s[2] below.
    ASSERT_EQ(s.size(), 3);
    EXPECT_DOUBLE_EQ(s[0].width(), s[2].width());
    EXPECT_DOUBLE_EQ(s[2].right(), 240 - SegmentedPickerStyle::inset);
    // Position 1 falls in the margin before the first segment and hits nothing, hence -1, which
    // callers must not use as an index. 237 is near the right edge but still belongs to the last
    // segment.
    EXPECT_EQ(SegmentedPickerStyle::segmentAt(240, 3, 1), -1);
    EXPECT_EQ(SegmentedPickerStyle::segmentAt(240, 3, 100), 1);
    EXPECT_EQ(SegmentedPickerStyle::segmentAt(240, 3, 237), 2);
}
