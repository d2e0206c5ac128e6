#include "Core/NotchShape.h"

#include "FakeClock.h"
#include "Platform/Facility.h"

#include <gtest/gtest.h>

namespace {

// The path's on-curve points, in order (a quadratic curve becomes one cubic element and two data ones).
QList<QPointF> points(const QPainterPath& path)
{
    QList<QPointF> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const bool endOfCurve = e.type == QPainterPath::CurveToDataElement
                                && (i + 1 == path.elementCount()
                                    || path.elementAt(i + 1).type != QPainterPath::CurveToDataElement);
        if (e.type == QPainterPath::MoveToElement || e.type == QPainterPath::LineToElement || endOfCurve)
            out.append(QPointF(e.x, e.y));
    }
    // closeSubpath repeats the first point
    if (out.size() > 1 && out.last() == out.first())
        out.removeLast();
    return out;
}

// Consecutive equal points merged: the path drops zero-length segments of degenerate corners.
QList<QPointF> distinct(const QList<QPointF>& in)
{
    QList<QPointF> out;
    for (const QPointF& p : in) {
        if (out.isEmpty() || out.last() != p)
            out.append(p);
    }
    return out;
}

} // namespace

TEST(NotchShape, PathPointsForTheSampleRectangles)
{
    const struct {
        QRectF rect;
        NotchShape shape;
        double b, t;
    } rows[] = {
        {{0, 0, 200, 32}, {11, 7}, 11, 7},
        {{0, 0, 20, 40}, {26, 12}, 10, 0},
        {{0, 0, 100, 8}, {11, 7}, 8, 0},
        {{0, 0, 100, 0}, {11, 7}, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.rect.width() << "x" << row.rect.height());
        const auto radii = row.shape.effectiveRadii(row.rect);
        EXPECT_EQ(radii.bottom, row.b);
        EXPECT_EQ(radii.top, row.t);
        const double w = row.rect.width(), h = row.rect.height(), b = row.b, t = row.t;
        const QList<QPointF> expected{{-t, 0}, {0, t}, {0, h - b}, {b, h}, {w - b, h}, {w, h - b}, {w, t}, {w + t, 0}};
        EXPECT_EQ(points(row.shape.path(row.rect)), distinct(expected));
    }
}

TEST(NotchShape, CornersAreQuadraticsAroundTheRectangleCorners)
{
    const QPainterPath path = NotchShape{11, 7}.path(QRectF(0, 0, 200, 32));
    // The top-left flare from (−7, 0) to (0, 7) with control (0, 0): its cubic controls lie 2/3 of the way.
    const QPainterPath::Element c1 = path.elementAt(1);
    const QPainterPath::Element c2 = path.elementAt(2);
    EXPECT_NEAR(c1.x, -7 + 2.0 / 3 * 7, 1e-9);
    EXPECT_NEAR(c1.y, 0, 1e-9);
    EXPECT_NEAR(c2.x, 0, 1e-9);
    EXPECT_NEAR(c2.y, 7 - 2.0 / 3 * 7, 1e-9);
    // Inside the rectangle and on the flares, outside beyond them.
    EXPECT_TRUE(path.contains(QPointF(100, 16)));
    EXPECT_TRUE(path.contains(QPointF(-1, 0.5)));
    EXPECT_FALSE(path.contains(QPointF(-8, 0.5)));
    EXPECT_FALSE(path.contains(QPointF(1, 31.5)));
}

TEST(NotchShape, RadiiAnimateTogether)
{
    FakeClock clock;
    const ScopedClock install(&clock);
    Animated<NotchShape> shape(NotchShape{11, 7});
    shape.animateTo(NotchShape{26, 12}, Motion::panel());
    bool sawMiddle = false;
    while (shape.isAnimating()) {
        clock.advance(clock.nextDueIn());
        const NotchShape s = shape.value();
        // Both radii are always the same fraction of the way.
        EXPECT_NEAR((s.bottomRadius - 11) / 15, (s.topRadius - 7) / 5, 1e-9);
        sawMiddle = sawMiddle || (s.bottomRadius > 17 && s.bottomRadius < 20);
    }
    EXPECT_TRUE(sawMiddle);
    EXPECT_EQ(shape.value(), (NotchShape{26, 12}));
    EXPECT_EQ(AnimatableTraits<NotchShape>::fromVector({18.5, 9.5, 0, 0}), (NotchShape{18.5, 9.5}));
}
