/*
 * Checks the gradient that fades the edges of a view, first as plain numbers from stops() and then
 * as pixels after applyTo() has put the effect on a widget. The pixel tests draw an opaque white
 * child into a transparent image, so the alpha read back is the mask itself.
 */
#include "Core/EdgeFade.h"
#include "Core/EdgeFadeEffect.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class Solid : public QWidget {
public:
    using QWidget::QWidget;
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

} // namespace

TEST(EdgeFade, MaskStops)
{
    const QGradientStops bottomOnly = EdgeFade{0, 24}.stops(200);
    // An edge with no fade adds no stop of its own, hence three here and four when both ends fade.
    ASSERT_EQ(bottomOnly.size(), 3);
    EXPECT_EQ(bottomOnly[0], (QGradientStop{0, QColor(0, 0, 0, 255)})); // a sharp top edge
    EXPECT_DOUBLE_EQ(bottomOnly[1].first, 176.0 / 200);
    EXPECT_EQ(bottomOnly[2].second.alpha(), 0);

    const QGradientStops both = EdgeFade{12, 12}.stops(200);
    ASSERT_EQ(both.size(), 4);
    EXPECT_EQ(both[0].second.alpha(), 0);
    EXPECT_DOUBLE_EQ(both[1].first, 0.06);
    EXPECT_DOUBLE_EQ(both[2].first, 0.94); // the middle 176 points fully opaque
    EXPECT_EQ(both[3].second.alpha(), 0);

    // Fades taller than the view shrink together and meet.
    const QGradientStops tight = EdgeFade{30, 10}.stops(20);
    // 30 + 10 is twice the height of 20, so both are halved: 15 / 20 and 1 - 5 / 20 both give
    // 0.75.
    EXPECT_DOUBLE_EQ(tight[1].first, 0.75);
    EXPECT_DOUBLE_EQ(tight[2].first, 0.75);
}

TEST(EdgeFade, EffectMasksTheWidget)
{
    QWidget window;
    window.resize(50, 200);
    auto* list = new Solid(&window);
    list->resize(50, 200);
    EdgeFade{12, 12}.applyTo(list);
    ASSERT_TRUE(qobject_cast<EdgeFadeEffect*>(list->graphicsEffect()));
    QImage img(window.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // DrawChildren alone leaves out the window's own background, which would otherwise fill in the
    // faded pixels.
    window.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_LT(qAlpha(img.pixel(25, 0)), 20);
    // Row 6 is about halfway down the 12-point fade, so its alpha is near half.
    EXPECT_GT(qAlpha(img.pixel(25, 6)), 90);
    EXPECT_LT(qAlpha(img.pixel(25, 6)), 170);
    EXPECT_EQ(qAlpha(img.pixel(25, 100)), 255);
    EXPECT_EQ(qAlpha(img.pixel(25, 13)), 255);
    EXPECT_LT(qAlpha(img.pixel(25, 199)), 20);
}

TEST(EdgeFade, AHorizontalFadeMasksTheEnds)
{
    QWidget window;
    window.resize(200, 40);
    auto* row = new Solid(&window);
    row->resize(200, 40);
    EdgeFade{0, 20, Qt::Horizontal}.applyTo(row);
    QImage img(window.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    window.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    for (const int y : {0, 20, 39}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(qAlpha(img.pixel(0, y)), 255); // a sharp leading edge
        // The fade covers the last 20 columns, so 179 is the last one untouched.
        EXPECT_EQ(qAlpha(img.pixel(179, y)), 255);
        EXPECT_GT(qAlpha(img.pixel(190, y)), 90);
        EXPECT_LT(qAlpha(img.pixel(190, y)), 170);
        EXPECT_LT(qAlpha(img.pixel(199, y)), 20);
    }
}
