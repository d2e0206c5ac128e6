/*
 * Checks the play/stop badge at three levels: the values its static look function computes, the
 * live widget's clicks and fade, and rendered sheets in both schemes. The widget test installs a
 * fake clock before it builds the badge and moves time by hand, so the animation can be stopped
 * partway. The rendering test makes motion instant instead and compares nothing; it saves
 * pictures.
 */
#include "Core/PlayBadge.h"

#include "FakeClock.h"
#include "Platform/Facility.h"
#include "VisualArtifacts.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(PlayBadge, SizesFollowTheDiameter)
{
    const auto play = PlayBadge::look(false, 30, 1);
    EXPECT_EQ(play.symbol, QStringLiteral("play.fill"));
    // At a diameter of 30 the glyph is 0.42 of it, 12.6, and the sideways shift is 0.035 of it,
    // 1.05; the stop glyph below gets no shift.
    EXPECT_DOUBLE_EQ(play.glyphSize, 12.6);
    EXPECT_DOUBLE_EQ(play.glyphShiftX, 1.05);
    EXPECT_EQ(play.help, QStringLiteral("Play"));
    EXPECT_NEAR(play.fill.alphaF(), 0.66, 1e-4);
    EXPECT_NEAR(play.rim.alphaF(), 0.2, 1e-4);
    EXPECT_EQ(play.rimWidth, 0.5);
    const auto stop = PlayBadge::look(true, 30, 1);
    EXPECT_EQ(stop.symbol, QStringLiteral("stop.fill"));
    EXPECT_EQ(stop.glyphShiftX, 0);
    EXPECT_EQ(stop.help, QStringLiteral("Stop"));
    const auto hidden = PlayBadge::look(false, 30, 0);
    EXPECT_EQ(hidden.effect, (ScaleFade{0.7, 0}));
}

TEST(PlayBadge, HiddenItLetsClicksThroughAndShowingAnimatesWithSnap)
{
    FakeClock clock;
    const ScopedClock install(&clock);
    int clicks = 0;
    QWidget row;
    row.resize(100, 40);
    auto* badge = new PlayBadge(false, false, 30, [&] { ++clicks; }, &row);
    badge->move(10, 5);
    row.show();
    EXPECT_EQ(row.childAt(25, 20), nullptr); // the row below gets the click
    EXPECT_TRUE(badge->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTest::mouseClick(badge, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(clicks, 0);

    badge->setBadgeVisible(true);
    EXPECT_EQ(row.childAt(25, 20), badge);
    // One step to the next due tick lands inside the fade, so the opacity must be strictly between
    // 0 and 1.
    clock.advance(clock.nextDueIn());
    const ScaleFade midway = badge->currentLook().effect;
    EXPECT_GT(midway.opacity, 0);
    EXPECT_LT(midway.opacity, 1);
    // Scale and opacity share one progress: at opacity 0.5 the scale is 0.7 + 0.3 × 0.5 = 0.85.
    EXPECT_NEAR(midway.scale, 0.7 + 0.3 * midway.opacity, 1e-9);
    clock.advance(2);
    EXPECT_EQ(badge->currentLook().effect, (ScaleFade{1, 1}));
    QTest::mouseClick(badge, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(clicks, 1);

    // Switching to stop is not animated by the badge.
    badge->setPlaying(true);
    EXPECT_EQ(clock.pendingCount(), 0);
    EXPECT_EQ(badge->toolTip(), QStringLiteral("Stop"));
}

TEST(PlayBadge, Renders)
{
    const Motion::ScopedInstant instant;
    VisualArtifacts::Sheet sheet;
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        const int row = scheme == ColorScheme::dark ? 0 : 1;
        for (bool playing : {false, true}) {
            PlayBadge badge(playing, true, 30, {});
            sheet.add(row, playing ? QStringLiteral("stop") : QStringLiteral("play"), VisualArtifacts::grab(&badge, scheme));
        }
        PlayBadge small(false, true, 18, {});
        sheet.add(row, QStringLiteral("play 18"), VisualArtifacts::grab(&small, scheme));
    }
    sheet.save(QStringLiteral("play-badge"));
}
