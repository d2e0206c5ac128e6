/*
 * Checks GlyphButton at two levels: the static look(), which turns scheme, hover progress, role
 * and glow colour into colours, and a live button that takes its glow from the theme in
 * SettingsStore. Motion is made instant for the live ones, so a hover reaches its end state at
 * once. The last test has no expectations on pixels and just saves a sheet of pictures.
 */
#include "Core/GlyphButton.h"
#include "Core/Palette.h"
#include "Core/Theme.h"

#include "KitTestSupport.h"
#include "MemoryDefaults.h"
#include "Services/SettingsStore.h"
#include "VisualArtifacts.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(GlyphButton, LookByHoverSchemeAndRole)
{
    const QColor glow = Theme::magenta;
    const auto darkRest = GlyphButton::look(ColorScheme::dark, 0, false, glow);
    // rgba64() compares all four channels at 16 bits, so a wrong opacity fails as well as a wrong
    // colour.
    EXPECT_EQ(darkRest.glyph.rgba64(), Palette::white(0.6).rgba64());
    EXPECT_EQ(darkRest.glow.alpha(), 0);
    EXPECT_EQ(darkRest.tint.alpha(), 0);
    EXPECT_EQ(GlyphButton::look(ColorScheme::light, 0, false, glow).glyph.rgba64(), Palette::black(0.6).rgba64());

    const auto hovered = GlyphButton::look(ColorScheme::dark, 1, false, glow);
    EXPECT_EQ(hovered.glyph.rgba64(), Palette::white(0.95).rgba64());
    EXPECT_NEAR(hovered.glow.alphaF(), 0.45, 1e-4);
    EXPECT_EQ(hovered.glow.rgb(), glow.rgb());
    EXPECT_EQ(hovered.glowRadius, 6);
    EXPECT_EQ(hovered.tint.rgba64(), Palette::hoverTint().dark.rgba64());

    // Destructive: red at 0.9 with no glow under the pointer, the same tint, and at rest like any other.
    const auto red = GlyphButton::look(ColorScheme::light, 1, true, glow);
    EXPECT_EQ(red.glyph.rgb(), Palette::semantic(Palette::Semantic::red, ColorScheme::light).rgb());
    EXPECT_NEAR(red.glyph.alphaF(), 0.9, 1e-4);
    EXPECT_EQ(red.glow.alpha(), 0);
    EXPECT_EQ(red.tint.rgba64(), Palette::hoverTint().light.rgba64());
    const auto restDestructive = GlyphButton::look(ColorScheme::light, 0, true, glow);
    const auto restPlain = GlyphButton::look(ColorScheme::light, 0, false, glow);
    // The destructive role must not show until the pointer is over the button, so at rest both
    // roles give equal colours.
    EXPECT_EQ(restDestructive.glyph.rgba64(), restPlain.glyph.rgba64());
    EXPECT_EQ(restDestructive.tint.rgba64(), restPlain.tint.rgba64());
}

TEST(GlyphButton, ClickRunsTheActionAndTheGlowFollowsTheTheme)
{
    const Motion::ScopedInstant instant;
    MemoryDefaults defaults;
    SettingsStore settings(defaults);
    int clicks = 0;
    QWidget window;
    auto* button = new GlyphButton(QStringLiteral("trash"), QStringLiteral("Delete"), false, [&] { ++clicks; }, &window);
    // The settings are handed over after construction; the glow colour is read from them.
    button->setSettings(&settings);
    EXPECT_EQ(button->size(), QSize(22, 22));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Delete"));
    window.show();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(11, 11));
    EXPECT_EQ(clicks, 1);

    EffectiveScheme::setOverride(&window, ColorScheme::light);
    // Hovering comes first and is not repeated: the checks after it need a button that picks up a
    // new theme or scheme while the pointer stays where it is.
    hover(button, true);
    EXPECT_EQ(button->currentLook().glow.rgb(), Theme::magenta.rgb());
    settings.setNotchTheme(NotchTheme::frost);
    EXPECT_EQ(button->currentLook().glow.rgb(), NotchTheme(NotchTheme::frost).glow(ColorScheme::light).rgb());
    EffectiveScheme::setOverride(&window, ColorScheme::dark);
    EXPECT_EQ(button->currentLook().glow.rgb(), NotchTheme(NotchTheme::frost).glow(ColorScheme::dark).rgb());
}

TEST(GlyphButton, Renders)
{
    const Motion::ScopedInstant instant;
    MemoryDefaults defaults;
    SettingsStore settings(defaults);
    VisualArtifacts::Sheet sheet;
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        const int row = scheme == ColorScheme::dark ? 0 : 1;
        for (bool destructive : {false, true}) {
            // The empty action is never called, as nothing clicks this button. A new button is
            // made on each pass, so the hover of the last one does not carry over.
            GlyphButton button(destructive ? QStringLiteral("trash") : QStringLiteral("pin"), QString(), destructive, {});
            button.setSettings(&settings);
            const QString kind = destructive ? QStringLiteral("destructive") : QStringLiteral("plain");
            // The resting picture has to be taken before hover(), which is not undone.
            sheet.add(row, kind + QStringLiteral(" rest"), VisualArtifacts::grab(&button, scheme));
            hover(&button, true);
            sheet.add(row, kind + QStringLiteral(" hover"), VisualArtifacts::grab(&button, scheme));
        }
    }
    sheet.save(QStringLiteral("glyph-button"));
}
