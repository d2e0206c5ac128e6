#pragma once

#include <QColor>
#include <QGradient>
#include <QList>
#include <QPointF>
#include <QRectF>

// Gradients described like the design gives them: stops, and points in the unit square of whatever box
// they fill (0,0 top-leading … 1,1 bottom-trailing), so one description serves every size.
struct LinearGradient {
    QGradientStops stops;
    QPointF start{0, 0.5};
    QPointF end{1, 0.5};

    // Unit points for the usual directions.
    static constexpr QPointF leading{0, 0.5};
    static constexpr QPointF trailing{1, 0.5};
    static constexpr QPointF top{0.5, 0};
    static constexpr QPointF bottom{0.5, 1};
    static constexpr QPointF topLeading{0, 0};
    static constexpr QPointF topTrailing{1, 0};
    static constexpr QPointF bottomLeading{0, 1};
    static constexpr QPointF bottomTrailing{1, 1};

    // Colours at evenly spaced locations 0 … 1.
    static LinearGradient evenlySpaced(const QList<QColor>& colors, QPointF start, QPointF end);

    QLinearGradient in(const QRectF& box) const;
    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

// A radial gradient whose centre is a unit point of its box and whose radii are absolute lengths.
struct RadialGradient {
    QGradientStops stops;
    QPointF centre{0.5, 0.5};
    double startRadius = 0;
    double endRadius = 1;

    QRadialGradient in(const QRectF& box) const;
    friend bool operator==(const RadialGradient&, const RadialGradient&) = default;
};

// The point of `box` at `unit` in its unit square.
QPointF unitPoint(const QRectF& box, QPointF unit);

// `color` at `opacity` times its own alpha.
QColor withOpacity(QColor color, double opacity);
// The straight blend from `a` (t = 0) to `b` (t = 1), alpha included.
QColor mix(const QColor& a, const QColor& b, double t);
