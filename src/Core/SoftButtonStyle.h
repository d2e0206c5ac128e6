#pragma once

#include "Core/Palette.h"
#include "Core/ScaleFade.h"

#include <QMarginsF>

// The quiet button look: the label inset by `padding` on a continuous rounded rectangle of `radius` that
// fills with the hover tint under the pointer; pressed, the whole shrinks to 0.94 at opacity 0.75.
struct SoftButtonStyle {
    double radius = 0;
    QMarginsF padding; // left = leading, top, right = trailing, bottom

    struct Look {
        QColor fill;     // the hover tint, faded by the hover amount
        ScaleFade effect;
    };
    // `hover` and `press` are the animated amounts, 0 … 1.
    static Look look(ColorScheme scheme, double hover, double press);
};
