/*
 * Checks the drawing parameters that NotchSurface derives from scheme, expansion, corner radii and
 * size, without painting anything. Most tests go through params(), which fixes the top radius,
 * theme and height and lets a test vary the rest. Many expected numbers fit linear ramps over the
 * expansion. The last test feeds out-of-range values to the same code and to the colour helpers
 * while Qt's message handler is replaced.
 */
#include "Core/NotchSurface.h"
#include "Core/Gradient.h"
#include "Core/Palette.h"
#include "Core/Theme.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

NotchSurface::Parameters params(ColorScheme scheme, double expansion, double width = 588, double bottom = 26)
{
    return NotchSurface{scheme, expansion, bottom, 12, NotchTheme::spectrum}.parameters(QSizeF(width, 400));
}

} // namespace

TEST(NotchSurface, LayerOpacitiesByExpansionAndScheme)
{
    // The rows fit a progress of (expansion − 0.2) / 0.8, held at 0 below 0.2: 0.6 gives 0.4 / 0.8
    // = 0.5 and 0.16 gives 0. Glass and wash scale with progress and stay hidden at 0.16, while
    // the rim equals the expansion and the lip is 0.8 of it, 0.128. The seam starts later, as (0.6
    // − 0.35) / 0.65.
    const struct {
        ColorScheme scheme;
        double expansion;
        double p, glass, veil, paper, sheen, seam, rim, rimGradient, lip, wash;
    } rows[] = {
        {ColorScheme::dark, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
        {ColorScheme::light, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
        {ColorScheme::dark, 0.16, 0, 0, 1, 0, 0, 0, 0.16, 0, 0.128, 0},
        {ColorScheme::dark, 0.6, 0.5, 0.5, 0.9, 0, 0.5, 0.25 / 0.65, 0.6, 0.09, 0.48, 0.13},
        {ColorScheme::light, 0.6, 0.5, 0.5, 0.5, 0.42, 0.275, 0.25 / 0.65, 0.6, 0.09, 0.48, 0.07},
        {ColorScheme::dark, 1, 1, 1, 0.8, 0, 1, 1, 1, 0.18, 0.8, 0.26},
        {ColorScheme::light, 1, 1, 1, 0, 0.84, 0.55, 1, 1, 0.18, 0.8, 0.14},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.scheme == ColorScheme::dark ? "dark " : "light ") << row.expansion);
        const auto r = params(row.scheme, row.expansion);
        EXPECT_DOUBLE_EQ(r.progress, row.p);
        EXPECT_DOUBLE_EQ(r.glassOpacity, row.glass);
        EXPECT_DOUBLE_EQ(r.veilOpacity, row.veil);
        EXPECT_DOUBLE_EQ(r.paperOpacity, row.paper);
        EXPECT_DOUBLE_EQ(r.sheenOpacity, row.sheen);
        EXPECT_DOUBLE_EQ(r.seamOpacity, row.seam);
        EXPECT_DOUBLE_EQ(r.rimOpacity, row.rim);
        EXPECT_DOUBLE_EQ(r.rimGradientOpacity, row.rimGradient);
        EXPECT_DOUBLE_EQ(r.lipOpacity, row.lip);
        EXPECT_DOUBLE_EQ(r.washOpacity, row.wash);
    }
}

TEST(NotchSurface, BlendsColoursAndMaterialsFollowTheScheme)
{
    const auto dark = params(ColorScheme::dark, 1);
    const auto light = params(ColorScheme::light, 1);
    EXPECT_EQ(dark.glassMaterial, VisualEffectBackdrop::Material::hudWindow);
    EXPECT_EQ(light.glassMaterial, VisualEffectBackdrop::Material::popover);
    EXPECT_EQ(dark.washBlend, NotchSurface::Blend::plusLighter);
    EXPECT_EQ(light.washBlend, NotchSurface::Blend::normal);
    EXPECT_EQ(dark.sheenBlend, NotchSurface::Blend::plusLighter);
    EXPECT_EQ(light.sheenBlend, NotchSurface::Blend::plusLighter);
    EXPECT_EQ(dark.lipBlend, NotchSurface::Blend::plusLighter);
    EXPECT_EQ(light.lipBlend, NotchSurface::Blend::normal);
    // QColor keeps channels as 16-bit integers, so colours built from the same floats compare
    // equal, but an alpha read back as a float is slightly rounded and needs the 1e-4 tolerance
    // below.
    EXPECT_EQ(dark.rimColor, QColor::fromRgbF(1, 1, 1, 0.14f));
    EXPECT_EQ(light.rimColor, QColor::fromRgbF(0, 0, 0, 0.16f));
    EXPECT_NEAR(dark.lipGradient.stops.first().second.alphaF(), 0.16, 1e-4);
    EXPECT_NEAR(light.lipGradient.stops.first().second.alphaF(), 0.75, 1e-4);
    EXPECT_EQ(light.paperTint, QColor::fromRgbF(0.976f, 0.973f, 0.984f));
    EXPECT_EQ(dark.washGradient.start, LinearGradient::bottomLeading);
    EXPECT_EQ(dark.rimGradient.start, LinearGradient::topLeading);
    // The sheen's four stops.
    const QGradientStops sheen = dark.sheenGradient.stops;
    ASSERT_EQ(sheen.size(), 4);
    EXPECT_NEAR(sheen[1].second.alphaF(), 0.0364, 1e-4);
    EXPECT_EQ(sheen[2].first, 0.6);
    EXPECT_NEAR(sheen[3].second.alphaF(), 0.052, 1e-4);
}

TEST(NotchSurface, ShadowsGrowWithExpansion)
{
    const auto closed = params(ColorScheme::dark, 0);
    for (const auto& s : closed.shadows)
        EXPECT_EQ(s.color.alpha(), 0);
    const auto hover = params(ColorScheme::dark, 0.16);
    // At 0.16 the first shadow has 0.16 of its full values: alpha 0.38 × 0.16 = 0.0608, radius 26
    // × 0.16 = 4.16, offset 12 × 0.16 = 1.92.
    EXPECT_NEAR(hover.shadows[0].color.alphaF(), 0.0608, 1e-4);
    EXPECT_DOUBLE_EQ(hover.shadows[0].radius, 4.16);
    EXPECT_DOUBLE_EQ(hover.shadows[0].offset.y(), 1.92);
    EXPECT_NEAR(hover.shadows[1].color.alphaF(), 0.0256, 1e-4);
    EXPECT_DOUBLE_EQ(hover.shadows[1].radius, 4.8);
    // rgb() drops the alpha, so the tint is compared apart from its strength.
    EXPECT_EQ(hover.shadows[1].color.rgb(), Theme::magenta.rgb());
    EXPECT_DOUBLE_EQ(hover.shadows[2].radius, 3);
    EXPECT_EQ(hover.shadows[2].offset, QPointF(0, 1));
    const auto open = params(ColorScheme::dark, 1);
    EXPECT_NEAR(open.shadows[0].color.alphaF(), 0.38, 1e-4);
    EXPECT_DOUBLE_EQ(open.shadows[1].radius, 30);
    EXPECT_NEAR(open.seamGlows[0].color.alphaF(), 0.5, 1e-4);
    EXPECT_EQ(open.seamGlows[1].radius, 12);
}

TEST(NotchSurface, ReachesAndInsetsFollowTheSize)
{
    // Doubling the width from 400 to 800 raises the reaches by half, 240 to 360 and 200 to 300, so
    // they are not a plain fraction of it. The seam inset fits 0.55 × 26 = 14.3; for radius 11
    // that would be 6.05, yet 10 is expected, so small radii meet a lower bound.
    const auto wide = params(ColorScheme::dark, 1, 800, 26);
    EXPECT_EQ(wide.washReach, 360);
    EXPECT_EQ(wide.rimReach, 300);
    EXPECT_EQ(wide.washMask.endRadius, 360);
    EXPECT_DOUBLE_EQ(wide.seamInset, 14.3);
    const auto narrow = params(ColorScheme::dark, 1, 400, 11);
    EXPECT_EQ(narrow.washReach, 240);
    EXPECT_EQ(narrow.rimReach, 200);
    EXPECT_EQ(narrow.seamInset, 10);
    EXPECT_EQ(narrow.seamHeight, 1.5);
    EXPECT_EQ(narrow.seamBottomInset, 8);
}

TEST(NotchSurface, OverhangCoversFlaresAndShadows)
{
    const NotchSurface closed{ColorScheme::dark, 0, 11, 7, NotchTheme::spectrum};
    const QMarginsF c = closed.overhang(QSizeF(200, 32));
    EXPECT_GE(c.left(), 7);
    EXPECT_LE(c.bottom(), 1);
    const NotchSurface open{ColorScheme::dark, 1, 26, 12, NotchTheme::spectrum};
    const QMarginsF o = open.overhang(QSizeF(588, 400));
    // The bounds allow a blur 1.5 times its radius: 26 × 1.5 + 12 = 51 below for the first shadow,
    // and 12 + 45 − 1 = 56 at the left for the glow of radius 30 beyond the flare.
    EXPECT_GE(o.bottom(), 26 * 1.5 + 12);
    EXPECT_GE(o.left(), 12 + 30 * 1.5 - 1);
}

// Springs overshoot: an expansion or an opacity a little past 0 or 1 still makes colours, and Qt has
// nothing to warn about (it prints "Alpha parameter out of range" for every such colour).
TEST(NotchSurface, OvershootingValuesStayInsideTheColourRange)
{
    // Static because a lambda converts to the plain function pointer Qt takes only if it captures
    // nothing; cleared because it survives a repeated run in the same process.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            warnings << m;
    });
    const auto inRange = [](const QColor& c) { return c.alphaF() >= 0 && c.alphaF() <= 1; };
    for (double v : {-0.35, -0.01, 1.01, 1.4, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(v);
        for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
            for (const auto& shadow : params(scheme, v).shadows)
                EXPECT_TRUE(inRange(shadow.color));
        }
        EXPECT_TRUE(inRange(Palette::white(v)));
        EXPECT_TRUE(inRange(Palette::black(v)));
        EXPECT_TRUE(inRange(mix(Palette::white(0.1), Palette::black(0.9), v)));
        EXPECT_TRUE(inRange(withOpacity(Theme::pink, v)));
    }
    // The checks above are non-fatal, so none of them can return early and leave this handler
    // installed for later tests.
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, QStringList());
}
