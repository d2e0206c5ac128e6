/*
 * Checks how SettingsStore turns stored values into settings and back, over a MemoryDefaults that
 * counts and records what is written. Reading must tolerate missing, old and wrongly typed values
 * without writing anything. Assigning writes and applies side effects even when the value is
 * equal, while the change signal depends on the kind of change. One such effect is the global
 * Motion::intensity, which outlives each store, so tests that care about it set it to another
 * value first.
 */
#include "Core/Motion.h"
#include "MemoryDefaults.h"
#include "Services/SettingsStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using M = VarekModule;

// Makes a list of QString variants, the form in which stored lists of names arrive. Cases that
// need a wrong element build their list by hand.
QVariantList strings(std::initializer_list<const char*> items)
{
    QVariantList out;
    for (const char* s : items)
        out.append(QString::fromUtf8(s));
    return out;
}

// Joins the raw names into one string, so that order, repeats and gaps are compared at once and a
// failure prints readable names.
QString describe(const VarekModuleList& list)
{
    QStringList names;
    for (VarekModule m : list)
        names << m.rawValue();
    return names.join(u',');
}

// One row of the reading table: what is stored before the store is built, and what must be seen
// afterwards. The check gets a const store, so it can't change a setting and upset the count of
// writes.
struct ReadCase {
    const char* name;
    QMap<QString, QVariant> stored;
    std::function<void(const SettingsStore&)> check;
};

} // namespace

TEST(SettingsStore, NoStoredKeysGivesEveryDefaultAndWritesNothing)
{
    MemoryDefaults d;
    // Set to something other than the default, so that the standard value expected below proves
    // that building the store applies the strength.
    Motion::intensity = AnimationIntensity::expressive;
    SettingsStore s(d);
    EXPECT_TRUE(s.showAutomatically());
    EXPECT_EQ(s.animationIntensity(), AnimationIntensity::standard);
    EXPECT_EQ(Motion::intensity, AnimationIntensity::standard);
    EXPECT_EQ(s.appearance(), AppearancePreference::system);
    EXPECT_EQ(s.notchTheme(), NotchTheme::spectrum);
    EXPECT_TRUE(s.hapticFeedback());
    EXPECT_EQ(s.hoverOpenDelay(), 1.0);
    EXPECT_TRUE(s.catchDraggedFiles());
    EXPECT_TRUE(s.autoCheckUpdates());
    // No skipped version is an absent value, not empty text.
    EXPECT_FALSE(s.skippedUpdateVersion().has_value());
    EXPECT_EQ(describe(s.activeModules()), "clipboard,color,assets,projects,imageInfo,audioInfo");
    EXPECT_TRUE(s.clipboardEnabled());
    EXPECT_EQ(s.clipboardLimit(), 60);
    EXPECT_TRUE(s.ignoreConcealed());
    EXPECT_FALSE(s.clearOnQuit());
    EXPECT_EQ(s.excludedApps(), SettingsStore::defaultExcludedApps());
    EXPECT_EQ(s.excludedApps().first(), "KeePassXC");
    EXPECT_FALSE(s.hasCompletedOnboarding());
    // Defaults are used but never saved. A key that is present therefore means that something
    // assigned it.
    EXPECT_EQ(d.writeCount(), 0);
}

// The table fixes what happens to old, unknown and wrongly typed values. Elements of the wrong
// kind spoil a whole list, while names of the right kind that aren't known are just dropped from
// it.
TEST(SettingsStore, ReadingRules)
{
    // The older seamAccent key counts only when notchTheme is missing. A notchTheme that is
    // present but unknown gives the default, so "neon" yields spectrum and not the aurora stored
    // under the older key.
    const std::vector<ReadCase> cases = {
        {"seamAccent used only when notchTheme is absent", {{"appearance.seamAccent", "sunset"}},
         [](const SettingsStore& s) { EXPECT_EQ(s.notchTheme(), NotchTheme::sunset); }},
        {"mono reads as frost", {{"appearance.notchTheme", "mono"}},
         [](const SettingsStore& s) { EXPECT_EQ(s.notchTheme(), NotchTheme::frost); }},
        {"old mono key reads as frost", {{"appearance.seamAccent", "mono"}},
         [](const SettingsStore& s) { EXPECT_EQ(s.notchTheme(), NotchTheme::frost); }},
        {"unknown theme ignores the older key",
         {{"appearance.notchTheme", "neon"}, {"appearance.seamAccent", "aurora"}},
         [](const SettingsStore& s) { EXPECT_EQ(s.notchTheme(), NotchTheme::spectrum); }},
        {"capitalised strength falls back", {{"general.animationIntensity", "Expressive"}},
         [](const SettingsStore& s) {
             // Names are matched with their case, so "Expressive" is unknown. The fallback has to
             // reach Motion::intensity too, or the setting shown and the motion used would differ.
             EXPECT_EQ(s.animationIntensity(), AnimationIntensity::standard);
             EXPECT_EQ(Motion::intensity, AnimationIntensity::standard);
         }},
        {"stored strength sets Motion.intensity", {{"general.animationIntensity", "subtle"}},
         [](const SettingsStore& s) {
             EXPECT_EQ(s.animationIntensity(), AnimationIntensity::subtle);
             EXPECT_EQ(Motion::intensity, AnimationIntensity::subtle);
         }},
        {"order drops unknown names, keeps repeats, appends the rest",
         {{"modules.order", strings({"audioInfo", "sparkles", "color", "color"})}},
         [](const SettingsStore& s) {
             // From audioInfo, sparkles, color, color the unknown sparkles goes and both colors
             // stay. The four tools not named, clipboard, assets, projects and imageInfo, follow
             // in their default order, so a tool missing from an old list still appears.
             EXPECT_EQ(describe(s.moduleOrder()), "audioInfo,color,color,clipboard,assets,projects,imageInfo");
             EXPECT_EQ(describe(s.activeModules()), "audioInfo,color,color,clipboard,assets,projects,imageInfo");
         }},
        {"order with a number is the default order", {{"modules.order", QVariantList{"color", qlonglong(3)}}},
         [](const SettingsStore& s) {
             // The number makes the whole list invalid, so even the valid "color" in front of it
             // has no effect.
             EXPECT_EQ(describe(s.moduleOrder()), "clipboard,color,assets,projects,imageInfo,audioInfo");
         }},
        {"empty enabled list enables nothing", {{"modules.enabled", QVariantList{}}},
         [](const SettingsStore& s) { EXPECT_TRUE(s.activeModules().isEmpty()); }},
        {"enabled list with a number enables all", {{"modules.enabled", QVariantList{"color", qlonglong(1)}}},
         [](const SettingsStore& s) { EXPECT_EQ(s.enabledModules().size(), 6); }},
        {"enabled list filters the order", {{"modules.enabled", strings({"audioInfo", "clipboard", "nope"})}},
         [](const SettingsStore& s) { EXPECT_EQ(describe(s.activeModules()), "clipboard,audioInfo"); }},
        {"limit as text is the default", {{"clipboard.limit", "25"}},
         [](const SettingsStore& s) { EXPECT_EQ(s.clipboardLimit(), 60); }},
        {"limit with a fraction is the default", {{"clipboard.limit", 25.5}},
         [](const SettingsStore& s) { EXPECT_EQ(s.clipboardLimit(), 60); }},
        {"whole limit is taken, no range check", {{"clipboard.limit", qlonglong(-3)}},
         [](const SettingsStore& s) { EXPECT_EQ(s.clipboardLimit(), -3); }},
        {"excluded apps with a number give the defaults",
         {{"clipboard.excludedApps", QVariantList{"a.b", qlonglong(2)}}},
         [](const SettingsStore& s) { EXPECT_EQ(s.excludedApps(), SettingsStore::defaultExcludedApps()); }},
        {"excluded apps keep order and repeats", {{"clipboard.excludedApps", strings({"b", "a", "b"})}},
         [](const SettingsStore& s) { EXPECT_EQ(s.excludedApps(), (QStringList{"b", "a", "b"})); }},
        {"a Boolean stored as a number is the default", {{"general.showAutomatically", qlonglong(0)}},
         [](const SettingsStore& s) { EXPECT_TRUE(s.showAutomatically()); }},
        {"hover delay as an integer is a number", {{"general.hoverOpenDelay", qlonglong(2)}},
         [](const SettingsStore& s) { EXPECT_EQ(s.hoverOpenDelay(), 2.0); }},
        {"hover delay as text is the default", {{"general.hoverOpenDelay", "2"}},
         [](const SettingsStore& s) { EXPECT_EQ(s.hoverOpenDelay(), 1.0); }},
        {"onboarding uses the platform Boolean reading of text", {{"app.hasCompletedOnboarding", "YES"}},
         [](const SettingsStore& s) { EXPECT_TRUE(s.hasCompletedOnboarding()); }},
        {"onboarding reads a non-zero number as true", {{"app.hasCompletedOnboarding", qlonglong(2)}},
         [](const SettingsStore& s) { EXPECT_TRUE(s.hasCompletedOnboarding()); }},
        {"onboarding reads other text as false", {{"app.hasCompletedOnboarding", "no"}},
         [](const SettingsStore& s) { EXPECT_FALSE(s.hasCompletedOnboarding()); }},
        {"skipped version is read as text", {{"updates.skippedVersion", "2.0"}},
         [](const SettingsStore& s) { EXPECT_EQ(s.skippedUpdateVersion().value_or(""), "2.0"); }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new storage and a new store for each row, so no row sees the values of the one before.
        MemoryDefaults d(c.stored);
        SettingsStore s(d);
        c.check(s);
        // Holds for the rows that fall back as well: a value that can't be used is left as it was
        // stored, not replaced by the default.
        EXPECT_EQ(d.writeCount(), 0);
    }
}

// An assignment that changes nothing still writes the key and applies its effect, but sends no
// signal.
TEST(SettingsStore, EqualAssignmentWritesAndRunsEffectWithoutNotifying)
{
    MemoryDefaults d;
    SettingsStore s(d);
    QSignalSpy spy(&s, &SettingsStore::animationIntensityChanged);
    // Changed behind the store's back, so the standard value expected below can come only from the
    // assignment running its effect again.
    Motion::intensity = AnimationIntensity::subtle;
    s.setAnimationIntensity(AnimationIntensity::standard);
    EXPECT_EQ(spy.count(), 0);
    // The key was missing before, and the equal assignment has now made the default explicit.
    EXPECT_EQ(d.values.value("general.animationIntensity").toString(), "standard");
    EXPECT_EQ(Motion::intensity, AnimationIntensity::standard);

    // A slot sees the effect already applied.
    AnimationIntensity seen = AnimationIntensity::standard;
    // seen starts as standard, so it becomes expressive only if Motion::intensity was set before
    // the signal went out. Sending the signal first would leave slots working with the old
    // strength.
    QObject::connect(&s, &SettingsStore::animationIntensityChanged, [&] { seen = Motion::intensity; });
    s.setAnimationIntensity(AnimationIntensity::expressive);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(seen, AnimationIntensity::expressive);
}

// The kind matters because reading is strict: a Boolean stored as a number or a delay stored as
// text would be ignored at the next start and the default used.
TEST(SettingsStore, WritesKeepTheirKinds)
{
    MemoryDefaults d({{"appearance.seamAccent", "sunset"}});
    SettingsStore s(d);
    s.setNotchTheme(NotchTheme::aurora);
    // Given as a whole number but expected as a real one below, since the delay is a real setting
    // whatever the caller passes.
    s.setHoverOpenDelay(2);
    s.setClipboardLimit(25);
    s.setExcludedApps({"x.y"});
    s.setShowAutomatically(false);
    EXPECT_EQ(d.values.value("appearance.notchTheme").toString(), "aurora");
    // The older key is left as it was. It does no harm, because reading prefers notchTheme once
    // that is present.
    EXPECT_EQ(d.values.value("appearance.seamAccent").toString(), "sunset");
    EXPECT_EQ(Defaults::kindOf(d.values.value("general.hoverOpenDelay")), Defaults::Kind::Real);
    EXPECT_EQ(Defaults::kindOf(d.values.value("clipboard.limit")), Defaults::Kind::Integer);
    EXPECT_EQ(Defaults::kindOf(d.values.value("clipboard.excludedApps")), Defaults::Kind::Array);
    EXPECT_EQ(Defaults::kindOf(d.values.value("general.showAutomatically")), Defaults::Kind::Boolean);

    s.setSkippedUpdateVersion(QStringLiteral("3.1"));
    EXPECT_EQ(d.values.value("updates.skippedVersion").toString(), "3.1");
    // Clearing removes the key and doesn't store an empty text, so the next read finds no skipped
    // version.
    s.setSkippedUpdateVersion(std::nullopt);
    EXPECT_FALSE(d.values.contains("updates.skippedVersion"));
    EXPECT_TRUE(d.removals.contains("updates.skippedVersion"));
}

// Inserting notifies even if the set stays the same, whereas assigning a whole set notifies only
// when it differs. Both save the order and the enabled set together.
TEST(SettingsStore, ToolChangesRewriteBothKeysAndInPlaceChangesAlwaysNotify)
{
    MemoryDefaults d;
    SettingsStore s(d);
    QSignalSpy enabled(&s, &SettingsStore::enabledModulesChanged);
    QSignalSpy active(&s, &SettingsStore::activeModulesChanged);

    s.insertEnabledModule(M::color); // already enabled
    EXPECT_EQ(enabled.count(), 1);
    EXPECT_EQ(active.count(), 1);
    // Exactly two writes, the order first. Both keys are written though neither value changed.
    EXPECT_EQ(d.writes, (QStringList{"modules.order", "modules.enabled"}));

    s.setEnabledModules(s.enabledModules()); // equal: written, not notified
    EXPECT_EQ(enabled.count(), 1);
    // Two more writes make four, while the signal count stays at 1.
    EXPECT_EQ(d.writes.size(), 4);

    s.removeEnabledModule(M::assets);
    // Positions count in the full order, where assets still has its place although it was just
    // switched off. The active list below leaves it out.
    s.moveModule(0, 2);
    EXPECT_EQ(describe(s.activeModules()), "color,clipboard,projects,imageInfo,audioInfo");
    EXPECT_EQ(d.values.value("modules.order").toList().first().toString(), "color");
    EXPECT_FALSE(d.values.value("modules.enabled").toList().contains("assets"));
}

// The callback runs on each assignment, changed or not, and gets the new value.
TEST(SettingsStore, AutoCheckAssignmentStartsOrStopsChecksEveryTime)
{
    MemoryDefaults d;
    QList<bool> effects;
    // effects is declared before the store and captured by reference, so it is still there
    // whenever the callback runs.
    SettingsStore s(d, [&](bool on) { effects.append(on); });
    s.setAutoCheckUpdates(true); // equal: still restarts
    s.setAutoCheckUpdates(false);
    s.setAutoCheckUpdates(false);
    // Three assignments give exactly three entries, so building the store doesn't call the
    // callback by itself.
    EXPECT_EQ(effects, (QList<bool>{true, false, false}));
    EXPECT_FALSE(d.values.value("updates.autoCheck").toBool());
}
