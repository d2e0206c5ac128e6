/*
 * Pins the numbers and the pointer behaviour of a row of tool tiles. The plain tests call static
 * functions that turn openness, hover, activity, theme and scheme into sizes, opacities and
 * colours, so they need hardly any widget. The fixture tests drive a real strip with Qt events:
 * openness and size are set first, tile centres are then read from the current geometry, and
 * chosen tools collect in a list. Openness runs from 0, the small peek row, to 1, full tiles, and
 * the form switches just above 0.5. The last test saves rendered images for both schemes.
 */
#include "MemoryDefaults.h"
#include "Core/Palette.h"
#include "Core/Theme.h"
#include "Modules/ModuleStrip.h"
#include "Services/SettingsStore.h"
#include "support/WidgetRender.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

VarekModuleList allTools()
{
    // The row keeps the order of allCases, and tests address tiles by index, so reordering the
    // enum moves their expectations: index 2 has to stay assets.
    const auto& all = VarekModule::allCases();
    return VarekModuleList(all.begin(), all.end());
}

// Holds a strip with every tool in it and records each tool it reports as selected. Tests call
// lay() or resize the strip themselves before they ask for a tile's position.
class ModuleStripTest : public ::testing::Test {
protected:
    ModuleStripTest() : settings(defaults)
    {
        strip.setSettings(&settings);
        strip.setModules(allTools());
        // The scheme is pinned so that the looks do not depend on where the tests run.
        EffectiveScheme::setOverride(&strip, ColorScheme::dark);
        QObject::connect(&strip, &ModuleStrip::selected, [this](VarekModule m) { selected.append(m); });
    }

    // The strip laid out at its own size.
    void lay(double openness)
    {
        // Openness goes first, because the size hint read on the next line has to be the one for
        // the new openness.
        strip.setOpenness(openness);
        strip.resize(strip.sizeHint());
    }

    // Reads the geometry at the moment of the call, so a point taken before a change of size,
    // openness or modules may miss its tile afterwards.
    QPoint centreOf(int index) const { return strip.tileRect(index).center().toPoint(); }

    // Declaration order matters: the store is built from these defaults and the strip points at
    // the store, so each has to outlive the one below it.
    MemoryDefaults defaults;
    SettingsStore settings;
    ModuleStrip strip;
    VarekModuleList selected;
};

} // namespace

TEST(ModuleStripRules, RowWidthsAndForms)
{
    // An open tile is 82 wide with gaps of 10: 6 × 82 + 5 × 10 = 542. A peek tile is 22 wide with
    // gaps of 6: 6 × 22 + 5 × 6 = 162.
    EXPECT_DOUBLE_EQ(ModuleStrip::rowSize(6, 1).width(), 542);
    EXPECT_DOUBLE_EQ(ModuleStrip::rowSize(6, 0).width(), 162);
    EXPECT_DOUBLE_EQ(ModuleStrip::rowSize(6, 0).height(), 14);
    EXPECT_DOUBLE_EQ(ModuleStrip::rowSize(1, 1).width(), 82);
    // No tiles is a case of its own: the width formula would give 0 × 82 − 1 × 10 = −10.
    EXPECT_EQ(ModuleStrip::rowSize(0, 1), QSizeF(0, 0));

    // 0.5 is still the peek form; 0.51 is a full tile with its plate at 0.51.
    const ModuleTile::Look half = ModuleTile::look({ColorScheme::dark, NotchTheme::spectrum, 0.5, 0.42, 1, 1});
    EXPECT_FALSE(half.openForm);
    EXPECT_EQ(half.box, QSizeF(18, 14));
    EXPECT_DOUBLE_EQ(half.themeStrokeOpacity, 0); // hover and active count only when open
    EXPECT_DOUBLE_EQ(half.shadowOpacity, 0);
    EXPECT_DOUBLE_EQ(half.scale, 1);
    // The tile width stays 22 until the form switches, but the gap already grows with openness:
    // halfway between 6 and 10 is 8, so the row is 172 wide.
    EXPECT_DOUBLE_EQ(ModuleStrip::rowSize(6, 0.5).width(), 6 * 22 + 5 * 8);

    const ModuleTile::Look open = ModuleTile::look({ColorScheme::dark, NotchTheme::spectrum, 0.51, 0.42, 0, 0});
    EXPECT_TRUE(open.openForm);
    EXPECT_EQ(open.box, QSizeF(78, 42));
    EXPECT_DOUBLE_EQ(open.plateOpacity, 0.51);
    EXPECT_NEAR(open.glyphSize, 14.08, 1e-9);
}

TEST(ModuleStripRules, TileLooks)
{
    using Look = ModuleTile::Look;
    // Theme and peek opacity are fixed here. A peek opacity of 0.3 differs from every other
    // opacity in the table, so a glyph that picks it up can be told apart.
    auto look = [](ColorScheme s, double openness, double hover, double active) {
        return ModuleTile::look({s, NotchTheme::spectrum, openness, 0.3, hover, active});
    };
    struct Case {
        const char* name;
        Look look;
        double stroke, border, shadow, scale;
        QColor glyph, title, ring;
    };
    const QColor ringDark = QColor::fromRgbF(0.047f, 0.039f, 0.059f);
    // Active outranks hover for stroke and shadow: with both on they are 0.9 and 0.65, not the
    // hover values 0.65 and 0.35. The scale follows hover alone, so an active tile grows to 1.03
    // only under the pointer.
    const Case cases[] = {
        {"resting", look(ColorScheme::dark, 1, 0, 0), 0, 0, 0, 1, Palette::white(0.6), Palette::white(0.5), ringDark},
        {"hovered", look(ColorScheme::dark, 1, 1, 0), 0.65, 0, 0.35, 1.03, Palette::white(0.95), Palette::white(0.95),
         ringDark},
        {"active", look(ColorScheme::dark, 1, 0, 1), 0.9, 1, 0.65, 1, Palette::white(0.95), Palette::white(0.95),
         ringDark},
        {"active and hovered", look(ColorScheme::dark, 1, 1, 1), 0.9, 1, 0.65, 1.03, Palette::white(0.95),
         Palette::white(0.95), ringDark},
        {"light resting", look(ColorScheme::light, 1, 0, 0), 0, 0, 0, 1, Palette::black(0.6), Palette::black(0.58),
         QColor::fromRgbF(0.976f, 0.973f, 0.984f)},
        // The peek glyph is white at the peek opacity on the light scheme too; its ring is the hardware black.
        {"light peek", look(ColorScheme::light, 0, 1, 1), 0, 0, 0, 1, Palette::white(0.3), Palette::black(0.58),
         Theme::hardware},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.look.themeStrokeOpacity, c.stroke, 1e-9);
        EXPECT_NEAR(c.look.innerBorderOpacity, c.border, 1e-9);
        EXPECT_NEAR(c.look.shadowOpacity, c.shadow, 1e-9);
        EXPECT_NEAR(c.look.scale, c.scale, 1e-9);
        EXPECT_EQ(c.look.glyph, c.glyph);
        EXPECT_EQ(c.look.title, c.title);
        EXPECT_EQ(c.look.ring, c.ring);
    }
    // Hover swaps the fill tint of an open tile. At openness 0 the same hover leaves the resting
    // tint in place.
    EXPECT_EQ(look(ColorScheme::dark, 1, 0, 0).restFill, Palette::restTint().dark);
    EXPECT_EQ(look(ColorScheme::dark, 1, 1, 0).restFill, Palette::hoverTint().dark);
    EXPECT_EQ(look(ColorScheme::light, 0, 1, 0).restFill, Palette::restTint().light);
}

TEST(ModuleStripRules, ActiveFillOpacities)
{
    auto alphas = [](NotchTheme theme, ColorScheme scheme) {
        QList<double> out;
        for (const QColor& c : ModuleTile::activeFillColors(theme, scheme))
            out.append(c.alphaF());
        return out;
    };
    struct Case {
        NotchTheme theme;
        ColorScheme scheme;
        QList<double> expected;
    };
    // Opacity falls in equal steps from the first colour to the last, whatever the number of
    // colours. On dark, 0.62 to 0.279 is a drop of 0.341: five colours make steps of 0.08525, four
    // make steps of 0.11367.
    const Case cases[] = {
        {NotchTheme::spectrum, ColorScheme::dark, {0.62, 0.53475, 0.4495, 0.36425, 0.279}},
        {NotchTheme::sunset, ColorScheme::dark, {0.62, 0.50633, 0.39267, 0.279}},
        {NotchTheme::spectrum, ColorScheme::light, {0.4, 0.345, 0.29, 0.235, 0.18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme.rawValue().toStdString());
        const QList<double> got = alphas(c.theme, c.scheme);
        // Has to stop the test on a mismatch, since the loop below indexes both lists by the
        // length of the first.
        ASSERT_EQ(got.size(), c.expected.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 2e-3) << i; // colour channels are 16-bit
    }
}

TEST(ModuleStripRules, Badges)
{
    EXPECT_EQ(ModuleBadge::countText(1), "1");
    EXPECT_EQ(ModuleBadge::countText(99), "99");
    EXPECT_EQ(ModuleBadge::countText(100), "99+");
    EXPECT_EQ(ModuleBadge::countText(4711), "99+");

    EXPECT_EQ(ModuleBadge::count(3), ModuleBadge::count(3));
    EXPECT_NE(ModuleBadge::count(3), ModuleBadge::count(4));
    EXPECT_EQ(ModuleBadge::dot(Qt::red), ModuleBadge::dot(Qt::red));
    EXPECT_NE(ModuleBadge::dot(Qt::red), ModuleBadge::dot(Qt::blue));
    // The kind of badge is part of equality: a count of zero and a dot without a valid colour
    // still differ.
    EXPECT_NE(ModuleBadge::count(0), ModuleBadge::dot(QColor()));

    const QRectF box(0, 0, 78, 42);
    const ModuleTile::BadgeLook open = ModuleTile::badgeLook(ModuleBadge::count(7), true, box, Qt::black);
    EXPECT_EQ(open.text, "7");
    EXPECT_EQ(open.rect.size(), QSizeF(14, 14)); // at least 14 × 14
    EXPECT_DOUBLE_EQ(open.rect.right(), 84);     // 6 past the trailing edge
    EXPECT_DOUBLE_EQ(open.rect.top(), -4);       // and 4 up
    const ModuleTile::BadgeLook wide = ModuleTile::badgeLook(ModuleBadge::count(250), true, box, Qt::black);
    EXPECT_EQ(wide.text, "99+");
    EXPECT_GT(wide.rect.width(), 14);
    const ModuleTile::BadgeLook dot = ModuleTile::badgeLook(ModuleBadge::dot(Qt::green), false, QRectF(0, 0, 18, 14),
                                                            Theme::hardware);
    // A dot on a peek tile sits closer in than a count: its right edge is at 15.5 + 6 = 21.5, 3.5
    // past the 18-wide box, and it rises 2 instead of 4.
    EXPECT_EQ(dot.rect, QRectF(15.5, -2, 6, 6));
    EXPECT_TRUE(dot.text.isEmpty());

    // A strip with no tools' context behind it gives no badge at all, never a zero.
    const ModuleStrip bare;
    for (VarekModule m : VarekModule::allCases())
        EXPECT_FALSE(bare.liveBadge(m).has_value());
}

TEST_F(ModuleStripTest, FullTilesHoverAndSelect)
{
    lay(1);
    movePointer(&strip, centreOf(2));
    EXPECT_TRUE(strip.tile(2).isHovering());
    EXPECT_FALSE(strip.tile(1).isHovering());
    QTest::mouseClick(&strip, Qt::LeftButton, {}, centreOf(2));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0), VarekModule::assets);

    // The whole 82-point column is the hit area, the gaps between tiles are not.
    const QRectF column = strip.tileRect(0);
    // One point inside the column's lower left corner. The plate is 78 wide in an 82-wide column,
    // so a hit test on the plate alone could miss this click.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(int(column.left()) + 1, int(column.bottom()) - 1));
    EXPECT_EQ(selected.size(), 2);
    // Four points past the column falls inside the 10-wide gap, so the count stays at 2.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(int(column.right()) + 4, int(column.center().y())));
    EXPECT_EQ(selected.size(), 2);
}

TEST_F(ModuleStripTest, PeekGlyphsTakeNoClicksAndShowNoHover)
{
    // 0.5 is the highest openness that still has the peek form.
    for (double openness : {0.0, 0.5}) {
        SCOPED_TRACE(openness);
        lay(openness);
        selected.clear();
        movePointer(&strip, centreOf(1));
        EXPECT_FALSE(strip.tile(1).isHovering());
        QTest::mouseClick(&strip, Qt::LeftButton, {}, centreOf(1));
        EXPECT_TRUE(selected.isEmpty());
    }
    // Going back to the peek form drops the hover a full tile had.
    lay(1);
    movePointer(&strip, centreOf(0));
    ASSERT_TRUE(strip.tile(0).isHovering());
    // No pointer event follows, so the hover has to be cleared by the change of openness itself.
    strip.setOpenness(0);
    EXPECT_FALSE(strip.tile(0).isHovering());
}

TEST_F(ModuleStripTest, ActiveTileAndRebuiltTiles)
{
    lay(1);
    strip.setActive(VarekModule::projects);
    for (int i = 0; i < strip.tileCount(); ++i)
        EXPECT_EQ(strip.tile(i).isActive(), strip.tile(i).module() == VarekModule::projects) << i;
    // A tool that is not in the row highlights nothing.
    strip.setModules({VarekModule::clipboard, VarekModule::color});
    for (int i = 0; i < strip.tileCount(); ++i)
        EXPECT_FALSE(strip.tile(i).isActive());

    movePointer(&strip, centreOf(0));
    ASSERT_TRUE(strip.tile(0).isHovering());
    // The same two tools change places under a resting pointer. Hover must follow neither the
    // position nor the tool; rebuilt tiles start without it.
    strip.setModules({VarekModule::color, VarekModule::clipboard});
    EXPECT_FALSE(strip.tile(0).isHovering());
    EXPECT_FALSE(strip.tile(1).isHovering());
}

TEST_F(ModuleStripTest, CentresTheRowInItsRect)
{
    strip.setOpenness(0);
    strip.resize(300, 40);
    // The peek row is 162 × 14, so the margins are (300 − 162) / 2 = 69 and (40 − 14) / 2 = 13.
    // The next tile starts 22 + 6 = 28 further on.
    EXPECT_EQ(strip.rowRect(), QRectF(69, 13, 162, 14));
    EXPECT_EQ(strip.tileRect(1), QRectF(69 + 28, 13, 22, 14));
}

TEST_F(ModuleStripTest, Renders)
{
    // Covers the kinds of badge in one picture: a short count, a dot on the active tile, a count
    // that is cut to 99+, and none.
    strip.setBadgeProvider([](VarekModule m) -> std::optional<ModuleBadge> {
        if (m == VarekModule::assets)
            return ModuleBadge::count(7);
        if (m == VarekModule::color)
            return ModuleBadge::dot(QColor::fromRgbF(0.2f, 0.8f, 0.55f));
        if (m == VarekModule::projects)
            return ModuleBadge::count(128);
        return std::nullopt;
    });
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        const QString s = scheme == ColorScheme::dark ? "dark" : "light";
        strip.setActive(VarekModule::color);
        strip.setOpenness(1);
        strip.resize(600, 90);
        // Comes after the resize because the tile's centre moves with the strip's size. It is
        // repeated for each scheme, as the peek form at the end of a pass drops the hover.
        movePointer(&strip, centreOf(3));
        const QImage open = renderWidget(&strip, scheme);
        saveArtifact("frame", "strip-open-" + s, open);
        strip.setOpenness(0);
        strip.resize(200, 30);
        const QImage peek = renderWidget(&strip, scheme);
        saveArtifact("frame", "strip-peek-" + s, peek);

        // A few points: the peek glyphs are light on both schemes, the active plate is tinted.
        EXPECT_FALSE(open.isNull());
        EXPECT_FALSE(peek.isNull());
    }
}
