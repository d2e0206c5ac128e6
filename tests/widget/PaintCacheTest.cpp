#include "Core/PaintCache.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Shapes on every kind of edge: an antialiased rounded plate, a gradient stroke and a translucent disc.
void drawShapes(QPainter& p, const QRectF& r)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(r.adjusted(2, 2, -2, -2), 9, 9);
    p.fillPath(plate, QColor(255, 255, 255, 40));
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(230, 60, 140));
    g.setColorAt(1, QColor(40, 150, 230));
    p.strokePath(plate, QPen(QBrush(g), 1));
    p.setOpacity(0.6);
    p.setBrush(QColor(20, 20, 20));
    p.setPen(Qt::NoPen);
    p.drawEllipse(r.center(), 6.5, 6.5);
}

int worstChannel(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                              std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

QImage canvas(qreal dpr)
{
    QImage img(QSize(120, 80) * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(QColor(24, 22, 28)); // the opaque panel under the controls
    return img;
}

} // namespace

// A part that moves (by whole or half pixels) or changes is drawn as it would be directly; while it stays
// the same it is laid down from the kept picture without being drawn again.
TEST(PaintCache, LaysDownWhatItWouldHaveDrawnAndDrawsAgainOnlyWhenTheInputsChange)
{
    struct Case {
        const char* name;
        qreal dpr;
        QPointF at;
        int key;
        bool drawn; // drawn again rather than taken from the picture
    };
    const Case cases[] = {
        {"first paint", 1, {10, 10}, 1, true},
        {"same place, same inputs", 1, {10, 10}, 1, false},
        {"moved by whole pixels", 1, {31, 12}, 1, false},
        {"moved onto the half pixel", 1, {30.5, 12}, 1, true},
        {"back on the whole pixel", 1, {40, 20}, 1, false},
        {"inputs changed", 1, {40, 20}, 2, true},
        {"at 2x", 2, {40, 20}, 2, true},
        {"at 2x on the half point", 2, {20.5, 20}, 2, false}, // a whole device pixel at 2x
    };
    PaintCache<int> cache;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF bounds(c.at, QSizeF(48, 36));
        QImage direct = canvas(c.dpr);
        {
            QPainter p(&direct);
            drawShapes(p, bounds);
        }
        QImage kept = canvas(c.dpr);
        int draws = 0;
        {
            QPainter p(&kept);
            cache.paint(p, bounds, c.key, [&](QPainter& q) {
                ++draws;
                drawShapes(q, bounds);
            });
        }
        EXPECT_EQ(draws, c.drawn ? 1 : 0);
        EXPECT_LE(worstChannel(direct, kept), 1);
    }
}

// A translucent painter would fade the picture as a whole, not each shape: that is drawn directly.
TEST(PaintCache, PaintsThroughATranslucentPainter)
{
    PaintCache<int> cache;
    const QRectF bounds(10, 10, 48, 36);
    QImage kept = canvas(1);
    int draws = 0;
    for (int i = 0; i < 2; ++i) {
        QPainter p(&kept);
        p.setOpacity(0.5);
        cache.paint(p, bounds, 1, [&](QPainter& q) {
            ++draws;
            drawShapes(q, bounds);
        });
    }
    EXPECT_EQ(draws, 2);
}
