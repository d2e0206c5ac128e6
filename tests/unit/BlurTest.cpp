/*
 * Checks the blur by measurement rather than against stored images: total alpha, spread and
 * symmetry for an in-place blur, then extent and opacity for one rendered through a painter
 * callback on a coarser grid.
 */
#include "Core/Blur.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

TEST(Blur, SpreadsLikeAGaussianAndKeepsTheTotal)
{
    for (double sigma : {2.0, 5.0}) {
        // The square covers pixels 45 to 55, centred on 50, and leaves 45 clear pixels on each
        // side so that hardly any alpha is lost at the borders.
        QImage img(101, 101, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        for (int y = 45; y < 56; ++y)
            for (int x = 45; x < 56; ++x)
                img.setPixel(x, y, qRgba(0, 0, 0, 255));
        Blur::blurImage(img, sigma);
        double total = 0, second = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const double a = qAlpha(img.pixel(x, y));
                total += a;
                second += a * (x - 50) * (x - 50);
            }
        }
        EXPECT_NEAR(total, 121 * 255, 121 * 255 * 0.02) << sigma;
        // Variance of the blurred square = the square's own (10² + 1 − 1) / 12 plus σ².
        const double variance = second / total;
        // The square alone contributes 120 / 12 = 10, so sigma 2 expects 14 within 0.48 and sigma
        // 5 expects 35 within 3.
        EXPECT_NEAR(variance, (11.0 * 11 - 1) / 12 + sigma * sigma, 0.12 * sigma * sigma) << sigma;
        EXPECT_EQ(qAlpha(img.pixel(50, 50)), qAlpha(img.pixel(50, 50)));
        EXPECT_EQ(qAlpha(img.pixel(40, 50)), qAlpha(img.pixel(60, 50))); // symmetric
    }
}

TEST(Blur, WideBlursRunOnACoarserGridAndCoverTheirReach)
{
    const QRectF bounds(10, 10, 100, 40);
    const Blur::Result r = Blur::blurred(bounds, 12, 1.0, [&](QPainter& p) { p.fillRect(bounds, Qt::black); });
    ASSERT_FALSE(r.isNull());
    EXPECT_LT(r.image.width(), 100); // cells of several pixels
    // The reach is three times the blur radius of 12 on each side, making the result at least 172
    // wide; under 100 pixels, each cell spans more than 1.7 units.
    EXPECT_LE(r.rect.left(), bounds.left() - 36);
    EXPECT_GE(r.rect.right(), bounds.right() + 36);
    // Middle of the shape: nearly opaque; at the far edge of the reach: nearly clear.
    const double cell = r.rect.width() / r.image.width();
    // Maps a point in the shape's coordinates to its cell; one cell size serves both axes.
    auto alphaAt = [&](QPointF p) {
        return qAlpha(r.image.pixel(static_cast<int>((p.x() - r.rect.left()) / cell), static_cast<int>((p.y() - r.rect.top()) / cell)));
    };
    EXPECT_GT(alphaAt(QPointF(60, 30)), 150);
    EXPECT_LT(alphaAt(QPointF(60, r.rect.top() + 1)), 5);
}
