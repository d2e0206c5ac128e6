/*
 * Turns the expansion, colour scheme, theme and radii into the numbers needed to draw the panel.
 * Most layers fade with the delayed progress value, while the rim line, lip and shadows follow
 * expansion directly, and the seam has its own later ramp. overhang evaluates the same parameters,
 * so the room it reports follows the strokes and shadows in them.
 */
#include "Core/NotchSurface.h"

#include "Core/Palette.h"

#include <algorithm>
#include <cmath>

double NotchSurface::progress(double expansion)
{
    // Stays 0 up to an expansion of 0.2, then rises linearly: 0.6 gives 0.5. Values outside the
    // range are clamped, so an overshooting expansion does not push opacities past their ends.
    return std::clamp((expansion - 0.2) / 0.8, 0.0, 1.0);
}

double NotchSurface::veilOpacity(double expansion, ColorScheme scheme)
{
    // The veil is fully opaque while progress is 0. At full progress it still has 0.8 on dark but
    // is gone on light.
    return 1 - progress(expansion) * (scheme == ColorScheme::dark ? 0.2 : 1.0);
}

NotchSurface::Parameters NotchSurface::parameters(const QSizeF& size) const
{
    const double p = progress(expansion);
    const bool dark = scheme == ColorScheme::dark;
    const double w = size.width();
    const QList<QColor> colors = theme.colors(scheme);
    const QColor glow = theme.glow(scheme);

    Parameters r{};
    r.progress = p;
    r.dark = dark;
    r.shape = {bottomRadius, topRadius};

    r.glassMaterial = dark ? VisualEffectBackdrop::Material::hudWindow : VisualEffectBackdrop::Material::popover;
    r.glassTint = VisualEffectBackdrop::tint(r.glassMaterial, scheme);
    r.glassOpacity = p;
    r.veilOpacity = veilOpacity(expansion, scheme);
    r.paperTint = QColor::fromRgbF(0.976f, 0.973f, 0.984f);
    r.paperOpacity = dark ? 0 : 0.84 * p;

    r.washGradient = LinearGradient::evenlySpaced(colors, LinearGradient::bottomLeading, LinearGradient::topTrailing);
    // The cap takes over at a width of 600, as it does for rimReach below; wider panels keep the
    // same corner size.
    r.washReach = std::min(w * 0.6, 360.0);
    r.washMask = NotchTheme::cornerFalloff(r.washReach);
    r.washBlend = dark ? Blend::plusLighter : Blend::normal;
    r.washOpacity = theme.cornerOpacity(scheme) * p;

    r.sheenGradient.start = LinearGradient::top;
    r.sheenGradient.end = LinearGradient::bottom;
    r.sheenGradient.stops = {{0.0, Palette::white(0.13)},
                             {0.22, Palette::white(0.13 * 0.28)},
                             {0.6, QColor(Qt::transparent)},
                             {1.0, Palette::white(0.13 * 0.4)}};
    r.sheenBlend = Blend::plusLighter;
    r.sheenOpacity = p * (dark ? 1.0 : 0.55);

    r.seamGradient = theme.seamGradient(scheme);
    r.seamHeight = 1.5;
    // The minimum holds up to a bottom radius of about 18: 11 gives 6.05, so 10 is used, while 24
    // gives 13.2.
    r.seamInset = std::max(bottomRadius * 0.55, 10.0);
    r.seamBottomInset = 8;
    r.seamGlows = {Shadow{withOpacity(glow, 0.5), 7, {}}, Shadow{withOpacity(glow, 0.28), 12, {}}};
    r.seamOpacity = std::clamp((expansion - 0.35) / 0.65, 0.0, 1.0);

    r.rimColor = dark ? Palette::white(0.14) : Palette::black(0.16);
    r.rimWidth = 0.75;
    // Follows expansion itself, so at 0.2 the rim already has opacity 0.2 while the glass is still
    // at 0.
    r.rimOpacity = std::clamp(expansion, 0.0, 1.0);
    r.rimGradient = LinearGradient::evenlySpaced(colors, LinearGradient::topLeading, LinearGradient::bottomTrailing);
    r.rimGradientWidth = 1.0;
    r.rimReach = std::min(w * 0.5, 300.0);
    r.rimMask = NotchTheme::cornerFalloff(r.rimReach);
    r.rimGradientOpacity = 0.18 * p;

    r.lipGradient.start = LinearGradient::top;
    r.lipGradient.end = LinearGradient::bottom;
    r.lipGradient.stops = {{0.0, Palette::white(dark ? 0.16 : 0.75)}, {1.0, QColor(Qt::transparent)}};
    r.lipWidth = 0.75;
    r.lipBlend = dark ? Blend::plusLighter : Blend::normal;
    r.lipOpacity = std::clamp(expansion, 0.0, 1.0) * 0.8;

    // Limited only from below: an expansion above 1 enlarges the blur and offset of the first two
    // shadows, while the alphas are capped at 1. Negative values count as 0, which leaves the
    // shadows transparent.
    const double e = std::max(expansion, 0.0);
    r.shadows = {Shadow{Palette::black(std::min(0.38 * e, 1.0)), 26 * e, {0, 12 * e}},
                 Shadow{withOpacity(glow, std::min(0.16 * e, 1.0)), 30 * e, {0, 10 * e}},
                 Shadow{Palette::black(std::min(0.18 * e, 1.0)), 3, {0, 1}}};
    return r;
}

QMarginsF NotchSurface::overhang(const QSizeF& size) const
{
    const Parameters r = parameters(size);
    const auto radii = r.shape.effectiveRadii(QRectF(QPointF(), size));
    // Strokes are centred on the outline, so half of the widest one lies outside it.
    const double stroke = std::max({r.rimWidth, r.rimGradientWidth, r.lipWidth}) / 2;
    double left = radii.top + stroke, top = stroke, right = radii.top + stroke, bottom = stroke;
    for (const Shadow& s : r.shadows) {
        // Transparent shadows need no room. At expansion 0 only the flares and strokes count.
        if (s.color.alphaF() <= 0)
            continue;
        // A blur of radius r spreads about 1.5 r (three standard deviations of r / 2).
        const double spread = s.radius * 1.5;
        // At expansion 1 the first shadow has radius 26 and a downward offset of 12: its spread is
        // 39, which needs 27 above and 51 below. The sides add the top radius, since the flares
        // cast the shadow too.
        left = std::max(left, radii.top + spread - s.offset.x());
        right = std::max(right, radii.top + spread + s.offset.x());
        top = std::max(top, spread - s.offset.y());
        bottom = std::max(bottom, spread + s.offset.y());
    }
    return {std::ceil(left), std::ceil(top), std::ceil(right), std::ceil(bottom)};
}
