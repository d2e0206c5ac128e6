#pragma once

#include "Core/Gradient.h"
#include "Core/NotchShape.h"
#include "Core/NotchTheme.h"
#include "Core/VisualEffectBackdrop.h"

#include <QMarginsF>
#include <QSizeF>

#include <array>

// The panel's background: layers inside and along the NotchShape outline that turn the flat black of the
// closed notch into tinted glass as `expansion` goes from 0 to 1. This is the pure part: every opacity,
// blend, reach, inset and shadow for one set of inputs. NotchSurfacePainter draws it.
struct NotchSurface {
    ColorScheme scheme = ColorScheme::dark;
    double expansion = 0;
    double bottomRadius = 11;
    double topRadius = 7;
    NotchTheme theme = NotchTheme::spectrum;

    enum class Blend : quint8 { normal, plusLighter };

    struct Shadow {
        QColor color; // opacity included
        double radius;
        QPointF offset;
        friend bool operator==(const Shadow&, const Shadow&) = default;
    };

    // Everything the painter needs, for a surface of one size.
    struct Parameters {
        double progress;      // p = clamp((expansion − 0.2) / 0.8, 0, 1)
        bool dark;
        NotchShape shape;

        VisualEffectBackdrop::Material glassMaterial;
        QColor glassTint;
        double glassOpacity;  // p
        double veilOpacity;   // black
        QColor paperTint;
        double paperOpacity;

        LinearGradient washGradient; // theme colours, bottom-leading → top-trailing
        double washReach;            // min(w × 0.6, 360)
        RadialGradient washMask;
        Blend washBlend;
        double washOpacity;

        LinearGradient sheenGradient; // top → bottom
        Blend sheenBlend;
        double sheenOpacity;

        LinearGradient seamGradient;
        double seamHeight;       // 1.5
        double seamInset;        // max(bottomRadius × 0.55, 10) on each side
        double seamBottomInset;  // 8
        std::array<Shadow, 2> seamGlows;
        double seamOpacity;      // clamp((expansion − 0.35) / 0.65, 0, 1)

        QColor rimColor;         // the 0.75 line
        double rimWidth;
        double rimOpacity;       // expansion
        LinearGradient rimGradient; // theme colours, top-leading → bottom-trailing
        double rimGradientWidth; // 1.0
        double rimReach;         // min(w × 0.5, 300)
        RadialGradient rimMask;
        double rimGradientOpacity; // 0.18 × p

        LinearGradient lipGradient; // white → clear, top → bottom
        double lipWidth;
        Blend lipBlend;
        double lipOpacity;       // expansion × 0.8

        std::array<Shadow, 3> shadows; // of the whole, applied in order
    };

    static double progress(double expansion);
    static double veilOpacity(double expansion, ColorScheme scheme);

    Parameters parameters(const QSizeF& size) const;

    // How far the drawing reaches beyond the surface's rectangle (flares, strokes, shadows), so a
    // window can leave room for it.
    QMarginsF overhang(const QSizeF& size) const;

    friend bool operator==(const NotchSurface&, const NotchSurface&) = default;
};
