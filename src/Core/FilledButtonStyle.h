#pragma once

#include "Core/Gradient.h"
#include "Core/ScaleFade.h"

#include <QMarginsF>

// The one prominent call to action: white text in Theme::Font::bodyMedium on the accent gradient, in a
// continuous rounded rectangle of radius 8, lightened and with a stronger magenta shadow under the pointer;
// pressed, it shrinks to 0.97 without dimming.
struct FilledButtonStyle {
    static constexpr QMarginsF padding{16, 7, 16, 7};
    static constexpr double radius = 8;

    struct Look {
        LinearGradient gradient;
        double highlightOpacity; // white over the gradient: 0.14 hovered, 0 at rest
        QColor shadowColor;      // magenta at 0.5 hovered, 0.3 at rest
        double shadowRadius;     // 12 hovered, 7 at rest
        QPointF shadowOffset;    // (0, 2)
        ScaleFade effect;
    };
    // `hover` and `press` are the animated amounts, 0 … 1.
    static Look look(double hover, double press);
};
