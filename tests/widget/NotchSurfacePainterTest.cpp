#include "Core/NotchSurfacePainter.h"

#include "VisualArtifacts.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QMarginsF kMargins(60, 10, 60, 70);

QImage render(const NotchSurface& s, QSizeF size, qreal dpr = 1)
{
    return NotchSurfacePainter::render(s, size, kMargins, dpr);
}

// The pixel at `p` in the surface's own coordinates (its rectangle starts at 0, 0).
QColor at(const QImage& img, QPointF p)
{
    const qreal dpr = img.devicePixelRatio();
    return img.pixelColor(static_cast<int>(std::floor((p.x() + kMargins.left()) * dpr)),
                          static_cast<int>(std::floor((p.y() + kMargins.top()) * dpr)));
}

double luminance(const QColor& c)
{
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

// Size and radii between the closed notch and the open panel, as the panel animation passes them.
NotchSurface frame(ColorScheme scheme, double e, NotchTheme theme, QSizeF* size)
{
    const double k = std::clamp(e, 0.0, 1.0);
    *size = QSizeF(200 + (588 - 200) * k, 32 + (400 - 32) * k);
    return {scheme, e, 11 + 15 * k, 7 + 5 * k, theme};
}

} // namespace

TEST(NotchSurfacePainter, ClosedSurfaceIsSolidBlackInsideTheOutlineAndClearOutside)
{
    const QImage img = render({ColorScheme::dark, 0, 11, 7, NotchTheme::spectrum}, QSizeF(200, 32));
    for (QPointF inside : {QPointF(100, 16), QPointF(2, 2), QPointF(-2, 0), QPointF(201, 0), QPointF(100, 31)}) {
        const QColor c = at(img, inside);
        EXPECT_EQ(c.alpha(), 255) << inside.x() << "," << inside.y();
        EXPECT_EQ(c.rgb() & 0xffffff, 0u) << inside.x() << "," << inside.y();
    }
    // Just beyond the flare's tip, below the flare, below the rounded corner and under the shape:
    // no rim, lip or shadow shows while closed.
    for (QPointF outside : {QPointF(-9, 0), QPointF(-2, 8), QPointF(1, 31.2), QPointF(100, 34), QPointF(209, 0)})
        EXPECT_EQ(at(img, outside).alpha(), 0) << outside.x() << "," << outside.y();
}

class NotchSurfacePainterRatio : public ::testing::TestWithParam<qreal> {};

TEST_P(NotchSurfacePainterRatio, OpenSurfaceShowsGlassSeamAndShadow)
{
    const QSizeF size(588, 400);
    const QImage dark = render({ColorScheme::dark, 1, 26, 12, NotchTheme::spectrum}, size, GetParam());
    const QImage light = render({ColorScheme::light, 1, 26, 12, NotchTheme::spectrum}, size, GetParam());

    const QColor darkMiddle = at(dark, QPointF(294, 150));
    EXPECT_GE(darkMiddle.alpha(), 245); // glass and veil are nearly, not quite, opaque
    EXPECT_LT(luminance(darkMiddle), 0.2);
    EXPECT_GT(luminance(darkMiddle), 0.01); // glass under the 0.8 veil, not flat black
    EXPECT_GT(luminance(at(light, QPointF(294, 150))), 0.85);

    // The seam: a bright line 8 points above the bottom edge, coloured by the theme (pink on the
    // leading side, cyan on the trailing side).
    const double seamY = 400 - 8 - 0.75;
    const QColor leading = at(dark, QPointF(160, seamY));
    const QColor trailing = at(dark, QPointF(430, seamY));
    EXPECT_GT(luminance(leading), 0.25);
    EXPECT_GT(leading.red(), leading.blue());
    EXPECT_GT(trailing.blue(), trailing.red());

    // Below the panel its shadow, fading with distance.
    const int near = at(dark, QPointF(294, 404)).alpha();
    const int far = at(dark, QPointF(294, 440)).alpha();
    EXPECT_GT(near, 20);
    EXPECT_GT(near, far);
    EXPECT_EQ(at(dark, QPointF(294, 469)).alpha(), 0);
    // Beside the panel the shadow is as strong as below its corner region, and the same on both sides.
    const int besideLeading = at(dark, QPointF(-5.5, 200)).alpha(); // 5 to 6 points out on either side
    const int besideTrailing = at(dark, QPointF(593.5, 200)).alpha();
    EXPECT_GT(besideLeading, 10);
    EXPECT_NEAR(besideLeading, besideTrailing, 2);
}

INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, NotchSurfacePainterRatio, ::testing::Values(1.0, 2.0, 3.0));

TEST(NotchSurfacePainter, CachedPaintMatchesUncached)
{
    const NotchSurface s{ColorScheme::dark, 0.6, 20, 10, NotchTheme::aurora};
    const QSizeF size(420, 260);
    QImage cached(QSize(540, 340), QImage::Format_ARGB32_Premultiplied);
    cached.fill(Qt::transparent);
    NotchSurfacePainter painter(true);
    {
        QPainter p(&cached);
        painter.paint(p, QRectF(QPointF(60, 10), size), s);
    }
    QImage again = cached;
    again.fill(Qt::transparent);
    {
        QPainter p(&again); // the second paint comes from the kept result
        painter.paint(p, QRectF(QPointF(60, 10), size), s);
    }
    QImage direct = cached;
    direct.fill(Qt::transparent);
    {
        QPainter p(&direct);
        NotchSurfacePainter(false).paint(p, QRectF(QPointF(60, 10), size), s);
    }
    EXPECT_EQ(again, cached);
    int worst = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x) {
            const QRgb a = direct.pixel(x, y), b = cached.pixel(x, y);
            worst = std::max({worst, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                              std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 1);
}

TEST(NotchSurfacePainter, WritesRendersAcrossTheOpening)
{
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        VisualArtifacts::Sheet sheet;
        int row = 0;
        for (double e : {0.0, 0.16, 0.35, 0.6, 0.8, 1.0}) {
            QSizeF size;
            const NotchSurface s = frame(scheme, e, NotchTheme::spectrum, &size);
            QImage img(QSize(708, 480) * 2, QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(2);
            img.fill(scheme == ColorScheme::dark ? QColor(60, 64, 72) : QColor(196, 204, 214));
            QPainter p(&img);
            NotchSurfacePainter(false).paint(p, QRectF(QPointF((708 - size.width()) / 2, 0), size), s);
            p.end();
            sheet.add(row++ / 2, QStringLiteral("expansion %1").arg(e), img);
        }
        sheet.save(scheme == ColorScheme::dark ? QStringLiteral("surface-dark") : QStringLiteral("surface-light"));
    }
    VisualArtifacts::Sheet themes;
    int i = 0;
    for (NotchTheme theme : NotchTheme::allCases()) {
        for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
            const QSizeF size(420, 240);
            QImage img(QSize(540, 320) * 2, QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(2);
            img.fill(scheme == ColorScheme::dark ? QColor(60, 64, 72) : QColor(196, 204, 214));
            QPainter p(&img);
            NotchSurfacePainter(false).paint(p, QRectF(QPointF(60, 0), size), {scheme, 1, 26, 12, theme});
            p.end();
            themes.add(i / 4, theme.title() + (scheme == ColorScheme::dark ? QStringLiteral(" dark") : QStringLiteral(" light")), img);
            ++i;
        }
    }
    themes.save(QStringLiteral("surface-themes"));
}
