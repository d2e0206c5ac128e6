/*
 * Checks the soft button from its look function up to painted pixels. The first test calls the
 * pure function that turns scheme, hover and press amounts into a fill and an effect; the next two
 * drive a live button, once with instant motion to read end states and once on a fake clock to
 * follow the animation between them. The last compares enabled and disabled renders and saves a
 * sheet of the states for viewing. Motion strength is global, so the test that changes it has to
 * set it back.
 */
#include "Core/SoftButton.h"
#include "Core/Theme.h"

#include "FakeClock.h"
#include "KitTestSupport.h"
#include "Platform/Facility.h"
#include "VisualArtifacts.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A solid 40 by 14 block in place of text, so sizes do not depend on fonts.
ButtonLabel label()
{
    return {QSizeF(40, 14), [](QPainter& p, const QRectF& r, ColorScheme s) { p.fillRect(r, Palette::tone(Palette::Tone::strong, s)); }};
}

SoftButtonStyle style()
{
    return {7, QMarginsF(7, 4, 7, 4)};
}

} // namespace

TEST(SoftButtonStyle, HoverTintAndPressByScheme)
{
    // The third row shows that without hover the tint keeps its colour and only its alpha falls to
    // 0, so a fade does not pass through another hue. The last shows that a full press alters
    // scale and opacity and leaves the fill alone.
    const struct {
        ColorScheme scheme;
        double hover, press;
        QColor fill;
        double scale, opacity;
    } rows[] = {
        {ColorScheme::dark, 1, 0, QColor::fromRgbF(1.0f, 0.898f, 0.965f, 0.115f), 1, 1},
        {ColorScheme::light, 1, 0, QColor::fromRgbF(0.184f, 0.055f, 0.145f, 0.08f), 1, 1},
        {ColorScheme::dark, 0, 0, QColor::fromRgbF(1.0f, 0.898f, 0.965f, 0.0f), 1, 1},
        {ColorScheme::dark, 1, 1, QColor::fromRgbF(1.0f, 0.898f, 0.965f, 0.115f), 0.94, 0.75},
    };
    for (const auto& row : rows) {
        const auto look = SoftButtonStyle::look(row.scheme, row.hover, row.press);
        // Compares 16 bits per channel, since low alphas such as 0.115 and 0.08 would lose
        // precision in 8.
        EXPECT_EQ(look.fill.rgba64(), row.fill.rgba64());
        EXPECT_DOUBLE_EQ(look.effect.scale, row.scale);
        EXPECT_DOUBLE_EQ(look.effect.opacity, row.opacity);
    }
}

TEST(SoftButton, PaddedShapeReactsToHoverAndPress)
{
    const Motion::ScopedInstant instant;
    QWidget window;
    EffectiveScheme::setOverride(&window, ColorScheme::dark);
    auto* button = new SoftButton(style(), label(), &window);
    button->resize(button->sizeHint());
    // Width 7 + 40 + 7 = 54 and height 4 + 14 + 4 = 22.
    EXPECT_EQ(button->sizeHint(), QSize(54, 22)); // 7 beyond the label on each side, 4 above and below
    window.show();

    EXPECT_EQ(button->currentLook().fill.alpha(), 0);
    hover(button, true);
    EXPECT_TRUE(button->isHovering());
    EXPECT_EQ(button->currentLook().fill.rgba64(), Palette::hoverTint().dark.rgba64());

    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(2, 2)); // in the padding, outside the label
    EXPECT_DOUBLE_EQ(button->currentLook().effect.scale, 0.94);
    EXPECT_DOUBLE_EQ(button->currentLook().effect.opacity, 0.75);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_DOUBLE_EQ(button->currentLook().effect.scale, 1);
    hover(button, false);
    EXPECT_EQ(button->currentLook().fill.alpha(), 0);
}

TEST(SoftButton, HoverAndPressMoveWithSnapAtTheCurrentStrength)
{
    FakeClock clock;
    // Installed before the button exists, so its animations run on the fake clock and no real time
    // passes.
    const ScopedClock install(&clock);
    QWidget window;
    EffectiveScheme::setOverride(&window, ColorScheme::dark);
    auto* button = new SoftButton(style(), label(), &window);
    // Subtle must approach 1 without passing it, while standard must spring past it and settle
    // back.
    for (auto [strength, overshoots] : {std::pair{AnimationIntensity::subtle, false}, {AnimationIntensity::standard, true}}) {
        Motion::intensity = strength;
        hover(button, true);
        // Emits the signal directly, so the press amount rises without a real mouse press.
        Q_EMIT button->pressed();
        double peakHover = 0, peakPress = 0, last = 0;
        bool monotonic = true;
        // Steps from one due timer to the next until none is pending. The limit of 120 keeps an
        // animation that never settles from hanging the test.
        for (int i = 0; i < 120 && clock.pendingCount() > 0; ++i) {
            clock.advance(clock.nextDueIn());
            peakHover = std::max(peakHover, button->hoverAmount());
            peakPress = std::max(peakPress, button->pressAmount());
            monotonic = monotonic && button->hoverAmount() >= last;
            last = button->hoverAmount();
        }
        EXPECT_EQ(button->hoverAmount(), 1);
        EXPECT_EQ(button->pressAmount(), 1);
        EXPECT_EQ(peakHover > 1, overshoots);
        EXPECT_EQ(peakPress > 1, overshoots);
        EXPECT_EQ(monotonic, !overshoots);
        hover(button, false);
        Q_EMIT button->released();
        // Lets hover and press run back to rest, so that the second strength also starts from 0.
        clock.advance(2);
    }
    // The strength is shared by the whole process, so later tests would otherwise inherit it. The
    // checks above are non-fatal, which means this line is reached even when one fails.
    Motion::intensity = AnimationIntensity::standard;
}

TEST(SoftButton, DisabledLooksEnabled)
{
    QWidget window;
    auto* button = new SoftButton(
        style(), ButtonLabel::text(QStringLiteral("Show in Files"), Theme::Font::caption(), Palette::tone(Palette::Tone::strong)),
        &window);
    button->resize(button->sizeHint());
    const QImage enabled = VisualArtifacts::grab(button, ColorScheme::light);
    button->setEnabled(false);
    // Disabling must change no pixel, so Qt's usual greyed look must not appear.
    EXPECT_TRUE(samePixels(VisualArtifacts::grab(button, ColorScheme::light), enabled));

    VisualArtifacts::Sheet sheet;
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        // Makes each change complete at once, so a grab shows the finished state and not a frame
        // on the way there.
        const Motion::ScopedInstant instant;
        button->setEnabled(true);
        hover(button, false);
        const int row = scheme == ColorScheme::dark ? 0 : 1;
        sheet.add(row, QStringLiteral("rest"), VisualArtifacts::grab(button, scheme));
        hover(button, true);
        sheet.add(row, QStringLiteral("hover"), VisualArtifacts::grab(button, scheme));
        Q_EMIT button->pressed();
        sheet.add(row, QStringLiteral("pressed"), VisualArtifacts::grab(button, scheme));
        // Undoes the press, or the next scheme's rest picture would show a pressed button.
        Q_EMIT button->released();
    }
    sheet.save(QStringLiteral("soft-button"));
}
