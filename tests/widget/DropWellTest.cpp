/*
 * Checks a drop area whose rim is dashed at rest and solid in the accent colour while a drag is
 * over it. The look is first tested as a pure function of scheme and targeting amount, then in
 * rendered pixels, and then midway through the animation. Tests of end states make motion instant,
 * while the blending test installs a fake clock and steps through it.
 */
#include "Core/DropWell.h"
#include "Core/EmptyStateView.h"
#include "Core/Theme.h"

#include "FakeClock.h"
#include "Platform/Facility.h"
#include "VisualArtifacts.h"

#include <gtest/gtest.h>

TEST(DropWell, RestingAndTargetedLooks)
{
    const auto rest = DropWell::look(ColorScheme::dark, 0);
    EXPECT_EQ(rest.fill.alpha(), 0);
    EXPECT_NEAR(rest.restingRim.alphaF(), 0.11, 1e-4);
    EXPECT_EQ(rest.restingRim.rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(rest.targetRim.alpha(), 0);
    EXPECT_NEAR(DropWell::look(ColorScheme::light, 0).restingRim.alphaF(), 0.085, 1e-4);
    const auto targeted = DropWell::look(ColorScheme::dark, 1);
    EXPECT_NEAR(targeted.fill.alphaF(), 0.07, 1e-4);
    EXPECT_EQ(targeted.fill.rgb(), Theme::accentVivid.rgb());
    EXPECT_NEAR(targeted.targetRim.alphaF(), 0.55, 1e-4);
    // The two rims swap over completely: at either end one of them is fully transparent.
    EXPECT_EQ(targeted.restingRim.alpha(), 0);
    EXPECT_EQ(targeted.lineWidth, 1);
}

TEST(DropWell, RimIsDashedAtRestAndSolidWhenTargeted)
{
    // Makes setTargeted take full effect at once, so the second render shows the end state and not
    // a blend.
    const Motion::ScopedInstant instant;
    DropWell well(new EmptyStateView(QStringLiteral("photo"), QStringLiteral("Drop an image here")));
    well.resize(300, 160);
    auto rimAlphas = [&](ColorScheme scheme) {
        QImage img(well.size(), QImage::Format_ARGB32_Premultiplied);
        // Starting from transparent, the alpha read back comes from the well's own painting alone.
        img.fill(Qt::transparent);
        EffectiveScheme::setOverride(&well, scheme);
        well.render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        std::vector<int> out; // along the top edge's middle, the row the 1-point border lies on
        // Staying 60 pixels away from both ends of the 300 wide well keeps the corners out of the
        // 180 samples.
        for (int x = 60; x < 240; ++x)
            out.push_back(qAlpha(img.pixel(x, 0)));
        return out;
    };
    const std::vector<int> dashed = rimAlphas(ColorScheme::dark);
    const int lit = static_cast<int>(std::count_if(dashed.begin(), dashed.end(), [](int a) { return a > 10; }));
    EXPECT_GT(lit, 60); // about half of the pixels: 4 on, 4 off
    EXPECT_LT(lit, 120);
    // 0.11 * 255 is about 28, so the threshold of 10 above separates dashes from gaps.
    EXPECT_NEAR(*std::max_element(dashed.begin(), dashed.end()), 0.11 * 255, 3);

    well.setTargeted(true);
    const std::vector<int> solid = rimAlphas(ColorScheme::dark);
    // The solid rim has an alpha of about 0.55 * 255 = 140. A gap would show little more than the
    // fill, about 18, and fail.
    EXPECT_TRUE(std::all_of(solid.begin(), solid.end(), [](int a) { return a > 130; }));
}

TEST(DropWell, TargetingBlendsWithQuick)
{
    FakeClock clock;
    // Installed before the well exists, so its animation runs on this clock.
    const ScopedClock install(&clock);
    DropWell well;
    EffectiveScheme::setOverride(&well, ColorScheme::light);
    well.setTargeted(true);
    // Goes just past the first due tick, far enough to start the blend but not to finish it, so
    // both rims show.
    clock.advance(clock.nextDueIn() * 2);
    const auto partway = well.currentLook();
    EXPECT_GT(partway.targetRim.alpha(), 0);
    EXPECT_GT(partway.restingRim.alpha(), 0);
    clock.advance(Motion::quick().response() * 5);
    EXPECT_NEAR(well.currentLook().targetRim.alphaF(), 0.55, 1e-4);
    // A settled animation must leave no timer behind.
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST(DropWell, Renders)
{
    // Without this the targeted picture could be taken in the middle of the blend.
    const Motion::ScopedInstant instant;
    VisualArtifacts::Sheet sheet;
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        const int row = scheme == ColorScheme::dark ? 0 : 1;
        DropWell well(new EmptyStateView(QStringLiteral("tray.and.arrow.down"), QStringLiteral("Drop files here"),
                                         QStringLiteral("They stay on the shelf until you remove them")));
        well.resize(280, 150);
        sheet.add(row, QStringLiteral("resting"), VisualArtifacts::grab(&well, scheme));
        well.setTargeted(true);
        sheet.add(row, QStringLiteral("targeted"), VisualArtifacts::grab(&well, scheme));
    }
    sheet.save(QStringLiteral("drop-well"));
}
