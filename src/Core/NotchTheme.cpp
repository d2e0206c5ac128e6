/*
 * Maps a theme, and where it matters the colour scheme, to fixed colours, opacities and gradients;
 * nothing is stored, so equal inputs give equal results. The scheme-aware colour list falls back
 * to the plain one, and the seam gradient is built from it, so a change to a list shows up in the
 * seam too. The glow colours and corner strengths are separate tables, which have to be matched to
 * the lists by hand.
 */
#include "Core/NotchTheme.h"

#include "Core/Theme.h"

#include <algorithm>

namespace {

QColor rgb(float r, float g, float b)
{
    return QColor::fromRgbF(r, g, b);
}

} // namespace

QList<QColor> NotchTheme::colors() const
{
    switch (value()) {
    case spectrum: return {Theme::pink, Theme::magenta, Theme::purple, Theme::blue, Theme::cyan};
    case sunset:
        return {rgb(1.0f, 0.702f, 0.278f), rgb(1.0f, 0.42f, 0.42f), rgb(0.953f, 0.298f, 0.635f),
                rgb(0.608f, 0.267f, 0.816f)};
    case aurora:
        return {rgb(0.0f, 0.898f, 0.627f), rgb(0.0f, 0.804f, 0.988f), rgb(0.0f, 0.69f, 0.949f),
                rgb(0.424f, 0.388f, 1.0f)};
    case ember:
        return {rgb(1.0f, 0.82f, 0.4f), rgb(1.0f, 0.541f, 0.239f), rgb(0.949f, 0.329f, 0.176f),
                rgb(0.757f, 0.071f, 0.122f)};
    case ultraviolet:
        return {rgb(0.478f, 0.361f, 1.0f), rgb(0.659f, 0.333f, 0.969f), rgb(0.894f, 0.243f, 0.667f),
                rgb(0.357f, 0.169f, 0.851f)};
    case frost:
        return {rgb(0.667f, 0.729f, 0.796f), rgb(0.878f, 0.925f, 0.965f), rgb(0.616f, 0.796f, 0.878f),
                rgb(0.451f, 0.529f, 0.647f)};
    }
    // Reached only when no case matches. seamGradient() takes the first and last entry of the
    // list, so a new theme needs a case here with at least one colour.
    return {};
}

QList<QColor> NotchTheme::colors(ColorScheme scheme) const
{
    if (value() == frost && scheme == ColorScheme::light) {
        return {rgb(0.286f, 0.361f, 0.463f), rgb(0.451f, 0.569f, 0.663f), rgb(0.267f, 0.412f, 0.51f),
                rgb(0.18f, 0.243f, 0.337f)};
    }
    return colors();
}

QColor NotchTheme::glow(ColorScheme scheme) const
{
    switch (value()) {
    case spectrum: return Theme::magenta;
    case sunset: return rgb(1.0f, 0.42f, 0.42f);
    case aurora: return rgb(0.0f, 0.804f, 0.988f);
    case ember: return rgb(1.0f, 0.451f, 0.18f);
    case ultraviolet: return rgb(0.659f, 0.333f, 0.969f);
    case frost: return scheme == ColorScheme::light ? rgb(0.286f, 0.361f, 0.463f) : rgb(0.741f, 0.855f, 0.925f);
    }
    return Theme::magenta;
}

double NotchTheme::cornerOpacity(ColorScheme scheme) const
{
    const bool light = scheme == ColorScheme::light;
    switch (value()) {
    case spectrum:
    case sunset:
    case aurora: return light ? 0.14 : 0.26;
    case ember:
    case ultraviolet: return light ? 0.16 : 0.30;
    case frost: return light ? 0.10 : 0.16;
    }
    return 0;
}

LinearGradient NotchTheme::seamGradient(ColorScheme scheme) const
{
    QList<QColor> list = colors(scheme);
    QColor first = list.constFirst();
    QColor last = list.constLast();
    // Only the alpha is cleared; the RGB stays, so each end fades out in its own hue.
    first.setAlphaF(0);
    last.setAlphaF(0);
    list.prepend(first);
    list.append(last);
    // The two clear ends take up stops of their own: spectrum's five colours become seven stops,
    // which puts full pink at 1/6 and full cyan at 5/6.
    return LinearGradient::evenlySpaced(list, LinearGradient::leading, LinearGradient::trailing);
}

RadialGradient NotchTheme::cornerFalloff(double reach)
{
    RadialGradient g;
    g.stops = {{0.0, QColor(Qt::white)}, {0.45, QColor::fromRgbF(1, 1, 1, 0.45f)}, {1.0, QColor(Qt::transparent)}};
    g.centre = {-0.02, 1.04};
    g.startRadius = 0;
    // The floor of 1 keeps the end radius above the start radius of 0 when reach is zero or
    // negative.
    g.endRadius = std::max(reach, 1.0);
    return g;
}
