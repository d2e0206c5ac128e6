/*
 * Turns the two fade lengths into gradient stops between 0 and 1, and hands a copy of them to an
 * effect on a widget.
 */
#include "Core/EdgeFade.h"

#include "Core/EdgeFadeEffect.h"

#include <QColor>
#include <QWidget>

#include <algorithm>

QGradientStops EdgeFade::stops(double length) const
{
    const QColor clear(0, 0, 0, 0);
    const QColor opaque(0, 0, 0, 255);
    const double height = length;
    // The negated test also catches a NaN length.
    if (!(height > 0))
        return {{0, clear}, {1, clear}};
    double t = std::max(top, 0.0);
    double b = std::max(bottom, 0.0);
    if (t + b > height) {
        // Lengths 30 and 20 over 40 give k = 0.8, so the fades become 24 and 16 and meet at 0.6.
        const double k = height / (t + b);
        t *= k;
        b *= k;
    }
    QGradientStops s;
    s.append({0, t > 0 ? clear : opaque});
    if (t > 0)
        s.append({t / height, opaque});
    if (b > 0)
        s.append({1 - b / height, opaque});
    s.append({1, b > 0 ? clear : opaque});
    return s;
}

EdgeFadeEffect* EdgeFade::applyTo(QWidget* widget) const
{
    auto* effect = new EdgeFadeEffect(*this, widget);
    widget->setGraphicsEffect(effect);
    return effect;
}
