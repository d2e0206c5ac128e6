/*
 * Checks the accent button, whose glow and highlight grow with hover and which shrinks when
 * pressed. The style is tested as a function of the two amounts, then the button's shadow effect
 * is compared with the same numbers and looked for in rendered pixels. Motion is made instant
 * wherever a real button changes state, so the result can be read right after the change.
 */
#include "Core/FilledButton.h"
#include "Core/ShadowEffect.h"
#include "Core/Theme.h"

#include "KitTestSupport.h"
#include "VisualArtifacts.h"

#include <gtest/gtest.h>

TEST(FilledButtonStyle, ShadowAndHighlightFollowTheHover)
{
    // The arguments are the hover and press amounts, each from 0 to 1.
    const auto rest = FilledButtonStyle::look(0, 0);
    EXPECT_NEAR(rest.shadowColor.alphaF(), 0.3, 1e-4);
    EXPECT_EQ(rest.shadowColor.rgb(), Theme::magenta.rgb());
    EXPECT_EQ(rest.shadowRadius, 7);
    EXPECT_EQ(rest.shadowOffset, QPointF(0, 2));
    EXPECT_EQ(rest.highlightOpacity, 0);
    EXPECT_EQ(rest.gradient, Theme::accentGradient());

    const auto hovered = FilledButtonStyle::look(1, 0);
    EXPECT_NEAR(hovered.shadowColor.alphaF(), 0.5, 1e-4);
    EXPECT_EQ(hovered.shadowRadius, 12);
    EXPECT_DOUBLE_EQ(hovered.highlightOpacity, 0.14);

    const auto pressed = FilledButtonStyle::look(0, 1);
    EXPECT_DOUBLE_EQ(pressed.effect.scale, 0.97);
    EXPECT_EQ(pressed.effect.opacity, 1); // no dimming
    EXPECT_EQ(FilledButtonStyle::padding, QMarginsF(16, 7, 16, 7));
}

TEST(FilledButton, ShadowReachesOutsideAndFollowsTheHover)
{
    const Motion::ScopedInstant instant;
    QWidget window;
    window.resize(200, 80);
    auto* button = new FilledButton(QStringLiteral("Pick Color"), &window);
    button->resize(button->sizeHint());
    button->move(40, 20);
    const QFontMetricsF fm(Theme::Font::bodyMedium());
    // The extra 32 is the left and right padding of 16 each.
    EXPECT_NEAR(button->sizeHint().width(), fm.horizontalAdvance(QStringLiteral("Pick Color")) + 32, 1);
    auto* shadow = qobject_cast<ShadowEffect*>(button->graphicsEffect());
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->radius(), 7);
    // The effect must claim more room than the button itself, or the glow would be clipped at its
    // edges.
    EXPECT_GT(shadow->boundingRectFor(QRectF(button->rect())).height(), button->height() + 10);
    // The effect is updated in place, so the pointer fetched before the hover still shows the new
    // radius and colour.
    hover(button, true);
    EXPECT_EQ(shadow->radius(), 12);
    EXPECT_NEAR(shadow->color().alphaF(), 0.5, 1e-4);

    // Drawn in place, the glow shows below the button, where the button itself does not paint.
    EffectiveScheme::setOverride(&window, ColorScheme::dark);
    QImage img(window.size(), QImage::Format_ARGB32_Premultiplied);
    // On black, light below the button can only come from the glow.
    img.fill(Qt::black);
    window.render(&img);
    // The middle of the button, 3 pixels below its bottom edge. The glow is magenta, so red has to
    // outweigh green there.
    const QColor below = img.pixelColor(40 + button->width() / 2, 20 + button->height() + 3);
    EXPECT_GT(below.red(), 20);
    EXPECT_GT(below.red(), below.green());
}

TEST(FilledButton, Renders)
{
    VisualArtifacts::Sheet sheet;
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        const Motion::ScopedInstant instant;
        const int row = scheme == ColorScheme::dark ? 0 : 1;
        QWidget frame;
        frame.resize(150, 56);
        auto* button = new FilledButton(QStringLiteral("Pick Color"), &frame);
        button->resize(button->sizeHint());
        button->move((150 - button->width()) / 2, 12);
        sheet.add(row, QStringLiteral("rest"), VisualArtifacts::grab(&frame, scheme, 0));
        hover(button, true);
        sheet.add(row, QStringLiteral("hover"), VisualArtifacts::grab(&frame, scheme, 0));
        // The signal is sent by hand instead of a mouse press. The hover is still on, so this
        // picture shows both states together.
        Q_EMIT button->pressed();
        sheet.add(row, QStringLiteral("pressed"), VisualArtifacts::grab(&frame, scheme, 0));
        button->setEnabled(false);
        // Press and hover are undone before the last picture, so that it shows the disabled look
        // alone.
        Q_EMIT button->released();
        hover(button, false);
        sheet.add(row, QStringLiteral("disabled"), VisualArtifacts::grab(&frame, scheme, 0));
    }
    sheet.save(QStringLiteral("filled-button"));
}
