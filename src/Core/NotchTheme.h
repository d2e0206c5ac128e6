#pragma once

#include "Core/Gradient.h"
#include "Core/RawEnum.h"
#include "Platform/Appearance.h"

#include <QColor>
#include <QList>

// The panel's six colour themes and their colours (pure functions of the theme and the scheme).
class NotchTheme : public RawEnum<NotchTheme, 6> {
public:
    enum Case : quint8 { spectrum, sunset, aurora, ember, ultraviolet, frost };
    static constexpr std::array<Names, 6> kNames{{
        {"spectrum", "Spectrum", "Pink through cyan — the app's own sweep"},
        {"sunset", "Sunset", "Amber falling into coral and violet"},
        {"aurora", "Aurora", "Mint and cyan over deep indigo"},
        {"ember", "Ember", "Gold burning down to crimson"},
        {"ultraviolet", "Ultraviolet", "Violet and magenta, close to black"},
        {"frost", "Frost", "Clear glass with a breath of ice"},
    }};
    QString subtitle() const { return QString::fromUtf8(names().subtitle); }

    // The gradient colours in order: five for spectrum, four for the others.
    QList<QColor> colors() const;
    // colors(), except frost on the light scheme, which has a darker list.
    QList<QColor> colors(ColorScheme scheme) const;
    // The one glow colour (frost flips with the scheme).
    QColor glow(ColorScheme scheme) const;
    // Strength of the coloured wash in the panel's corners.
    double cornerOpacity(ColorScheme scheme) const;
    // colors(scheme) between a clear copy of the first and a clear copy of the last colour, evenly
    // spaced from leading to trailing.
    LinearGradient seamGradient(ColorScheme scheme) const;
    // The mask confining the corner wash and the coloured rim to the bottom-leading corner: white, white
    // at 0.45 at 0.45, clear at 1; centre (−0.02, 1.04); radius 0 → max(reach, 1).
    static RadialGradient cornerFalloff(double reach);

    QB_RAW_ENUM_BODY(NotchTheme)
};
