/*
 * Checks how the light or dark scheme is chosen from the user's setting and the desktop, when a
 * change is signalled, and how a scheme forced on a widget reaches its children. The signal tests
 * drive a real settings store and a fake desktop, both of which the scheme object listens to.
 */
#include "Core/EffectiveScheme.h"
#include "FakeAppearance.h"
#include "MemoryDefaults.h"
#include "Services/SettingsStore.h"

#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

TEST(EffectiveScheme, SystemFollowsTheDesktopOthersForceTheirs)
{
    for (ColorScheme desktop : {ColorScheme::light, ColorScheme::dark}) {
        EXPECT_EQ(EffectiveScheme::resolve(AppearancePreference::system, desktop), desktop);
        EXPECT_EQ(EffectiveScheme::resolve(AppearancePreference::light, desktop), ColorScheme::light);
        EXPECT_EQ(EffectiveScheme::resolve(AppearancePreference::dark, desktop), ColorScheme::dark);
    }
}

TEST(EffectiveScheme, ChangesWithTheSettingAndTheDesktop)
{
    MemoryDefaults defaults;
    SettingsStore settings(defaults);
    FakeAppearance desktop(ColorScheme::light);
    EffectiveScheme scheme(settings, desktop);
    QSignalSpy changed(&scheme, &EffectiveScheme::changed);

    EXPECT_EQ(scheme.scheme(), ColorScheme::light);
    desktop.set(ColorScheme::dark);
    EXPECT_EQ(scheme.scheme(), ColorScheme::dark);
    EXPECT_EQ(changed.count(), 1);

    // The desktop is already dark, so forcing dark changes the setting but not the result.
    settings.setAppearance(AppearancePreference::dark); // same scheme: no signal
    EXPECT_EQ(changed.count(), 1);
    desktop.set(ColorScheme::light); // forced dark ignores the desktop
    EXPECT_EQ(scheme.scheme(), ColorScheme::dark);
    EXPECT_EQ(changed.count(), 1);

    // Back on system, the scheme picks up the light desktop that was set while dark was forced.
    settings.setAppearance(AppearancePreference::system);
    EXPECT_EQ(scheme.scheme(), ColorScheme::light);
    EXPECT_EQ(changed.count(), 2);
}

TEST(EffectiveScheme, ForcedSchemeIsInheritedByEverythingInside)
{
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* control = new QWidget(panel);
    EffectiveScheme::setOverride(&window, ColorScheme::light);
    EffectiveScheme::setOverride(panel, ColorScheme::dark);
    // The nearest override wins: the control has none and takes dark from its panel, not light
    // from the window.
    EXPECT_EQ(EffectiveScheme::of(control), ColorScheme::dark);
    EXPECT_EQ(EffectiveScheme::of(&window), ColorScheme::light);
    // Clearing the override makes the panel inherit again, so the control now sees the window's
    // light.
    EffectiveScheme::setOverride(panel, std::nullopt);
    EXPECT_EQ(EffectiveScheme::of(control), ColorScheme::light);
    EXPECT_FALSE(EffectiveScheme::overrideOf(panel));
}
