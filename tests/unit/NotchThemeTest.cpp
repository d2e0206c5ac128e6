/*
 * Pins the colours, glows, opacities and gradients that the notch themes and the brand palette
 * hand out. Theme colours are compared between the light and dark scheme, where frost is the one
 * that differs, and gradients are checked for the position, colour and alpha of their stops. Stop
 * counts are asserted fatally before stops are indexed.
 */
#include "Core/NotchTheme.h"
#include "Core/Theme.h"

#include <gtest/gtest.h>

namespace {

QColor rgb(float r, float g, float b, float a = 1)
{
    return QColor::fromRgbF(r, g, b, a);
}

} // namespace

TEST(NotchTheme, OnlyFrostChangesWithTheScheme)
{
    for (NotchTheme theme : NotchTheme::allCases()) {
        SCOPED_TRACE(theme.rawValue().toStdString());
        EXPECT_EQ(theme.colors().size(), theme == NotchTheme::spectrum ? 5 : 4);
        // colors() without a scheme gives the dark set, so the light comparisons below are also
        // light against dark.
        EXPECT_EQ(theme.colors(ColorScheme::dark), theme.colors());
        if (theme == NotchTheme::frost) {
            EXPECT_NE(theme.colors(ColorScheme::light), theme.colors());
            EXPECT_EQ(theme.colors(ColorScheme::light).constFirst(), rgb(0.286f, 0.361f, 0.463f));
            EXPECT_EQ(theme.glow(ColorScheme::light), rgb(0.286f, 0.361f, 0.463f));
            EXPECT_EQ(theme.glow(ColorScheme::dark), rgb(0.741f, 0.855f, 0.925f));
        } else {
            EXPECT_EQ(theme.colors(ColorScheme::light), theme.colors());
            EXPECT_EQ(theme.glow(ColorScheme::light), theme.glow(ColorScheme::dark));
        }
    }
    EXPECT_EQ(NotchTheme(NotchTheme::spectrum).glow(ColorScheme::dark), Theme::magenta);
}

TEST(NotchTheme, CornerOpacityByGroupAndScheme)
{
    // The spectrum row matches the wash opacities 0.26 and 0.14 that the NotchSurface test expects
    // at expansion 1, so the two tables change together.
    const struct {
        NotchTheme::Case theme;
        double dark, light;
    } rows[] = {{NotchTheme::spectrum, 0.26, 0.14}, {NotchTheme::sunset, 0.26, 0.14}, {NotchTheme::aurora, 0.26, 0.14},
                {NotchTheme::ember, 0.30, 0.16},    {NotchTheme::ultraviolet, 0.30, 0.16}, {NotchTheme::frost, 0.16, 0.10}};
    for (const auto& row : rows) {
        EXPECT_EQ(NotchTheme(row.theme).cornerOpacity(ColorScheme::dark), row.dark);
        EXPECT_EQ(NotchTheme(row.theme).cornerOpacity(ColorScheme::light), row.light);
    }
}

TEST(NotchTheme, SeamGradientFadesTheColoursInAndOut)
{
    const LinearGradient sunset = NotchTheme(NotchTheme::sunset).seamGradient(ColorScheme::light);
    // Four colours make six stops 1/5 apart: the colours sit at 0.2 to 0.8, and the ends repeat
    // the first and last colour with alpha 0, so the fade keeps its hue.
    const QGradientStops expected{{0.0, rgb(1.0f, 0.702f, 0.278f, 0)},
                                  {0.2, rgb(1.0f, 0.702f, 0.278f)},
                                  {0.4, rgb(1.0f, 0.42f, 0.42f)},
                                  {0.6, rgb(0.953f, 0.298f, 0.635f)},
                                  {0.8, rgb(0.608f, 0.267f, 0.816f)},
                                  {1.0, rgb(0.608f, 0.267f, 0.816f, 0)}};
    ASSERT_EQ(sunset.stops.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(sunset.stops[i].first, expected[i].first);
        EXPECT_EQ(sunset.stops[i].second, expected[i].second) << i;
    }
    EXPECT_EQ(sunset, NotchTheme(NotchTheme::sunset).seamGradient(ColorScheme::dark));
    EXPECT_EQ(sunset.start, LinearGradient::leading);
    EXPECT_EQ(sunset.end, LinearGradient::trailing);

    const LinearGradient spectrum = NotchTheme(NotchTheme::spectrum).seamGradient(ColorScheme::dark);
    // Five colours make seven stops, so indexes 1 and 5 hold the first and last theme colour.
    ASSERT_EQ(spectrum.stops.size(), 7);
    EXPECT_EQ(spectrum.stops.first().second.alpha(), 0);
    EXPECT_EQ(spectrum.stops.last().second.alpha(), 0);
    EXPECT_EQ(spectrum.stops[1].second, Theme::pink);
    EXPECT_EQ(spectrum.stops[5].second, Theme::cyan);
}

TEST(NotchTheme, CornerFalloffEndsAtTheReachButNeverBelowOne)
{
    // The first element spells out std::pair because the list's element type is deduced from it;
    // bare braces give the compiler nothing to deduce. The radius is the reach, held at 1 or more:
    // 0 and 0.5 give 1, and 40 gives 40.
    for (auto [reach, radius] : {std::pair{0.0, 1.0}, {0.5, 1.0}, {40.0, 40.0}}) {
        const RadialGradient g = NotchTheme::cornerFalloff(reach);
        EXPECT_EQ(g.endRadius, radius);
        EXPECT_EQ(g.startRadius, 0);
        EXPECT_EQ(g.centre, QPointF(-0.02, 1.04));
    }
    const QGradientStops stops = NotchTheme::cornerFalloff(10).stops;
    ASSERT_EQ(stops.size(), 3);
    EXPECT_EQ(stops[1].first, 0.45);
    EXPECT_NEAR(stops[1].second.alphaF(), 0.45, 1e-4);
    EXPECT_EQ(stops[2].second.alpha(), 0);
}

TEST(Theme, BrandColours)
{
    EXPECT_EQ(Theme::accentVivid, Theme::magenta);
    const LinearGradient seam = Theme::accentSeam();
    EXPECT_EQ(seam.stops.size(), 5);
    EXPECT_EQ(seam.start, LinearGradient::topLeading);
    EXPECT_EQ(seam.end, LinearGradient::bottomTrailing);
    const LinearGradient accent = Theme::accentGradient();
    ASSERT_EQ(accent.stops.size(), 3);
    // The outer parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(accent.stops[1], (QGradientStop{0.5, Theme::purple}));
}
