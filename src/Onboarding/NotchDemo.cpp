/*
 * Runs a timed open-and-close loop and draws a miniature notch for whatever openness the spring
 * has reached. setOpen retargets the spring and books its own next call; each change of the value
 * asks for a repaint, and paintEvent passes it to the static paint, which needs no widget state.
 * metrics turns openness into sizes and layer amounts, and paintNotch stacks the layers in an
 * off-screen image before one final draw onto the card.
 */
#include "Onboarding/NotchDemo.h"

#include "Core/Blur.h"
#include "Core/EffectiveScheme.h"
#include "Core/Gradient.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Not clamped: sizes follow a spring past its ends, while opacities go through unit().
double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

double unit(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// A gradient fill confined by a mask gradient, as one layer to composite.
QImage maskedFill(const QSize& px, qreal dpr, const QRectF& box, const QBrush& fill, const QPainterPath* stroke,
                  const RadialGradient& mask)
{
    QImage layer(px, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    QPainter lp(&layer);
    lp.setRenderHint(QPainter::Antialiasing);
    if (stroke) {
        lp.setPen(QPen(fill, 1));
        lp.drawPath(*stroke);
    } else {
        lp.fillRect(box, fill);
    }
    // DestinationIn keeps what is drawn and scales it by the mask's alpha. Done straight on the
    // notch image it would thin the black body as well, hence the separate layer.
    lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    lp.fillRect(box, mask.in(box));
    return layer;
}

// The theme's wash and sheen inside the outline, at the glow's amount.
void paintGlow(QPainter& op, const QRectF& box, const QPainterPath& outline, NotchTheme theme, double glow, qreal dpr)
{
    const ColorScheme dark = ColorScheme::dark;
    const QSize px(int(std::ceil(box.width() * dpr)), int(std::ceil(box.height() * dpr)));
    op.save();
    op.setClipPath(outline);
    // Plus adds light to the black body; restore() at the end takes back clip, mode and opacity
    // for the next layers.
    op.setCompositionMode(QPainter::CompositionMode_Plus);
    const auto wash =
        LinearGradient::evenlySpaced(theme.colors(dark), LinearGradient::bottomLeading, LinearGradient::topTrailing);
    const QImage layer = maskedFill(px, dpr, box, wash.in(box), nullptr, NotchTheme::cornerFalloff(0.62 * box.width()));
    op.setOpacity(unit(glow) * unit(theme.cornerOpacity(dark) * 1.4));
    op.drawImage(box, layer);
    LinearGradient sheen;
    sheen.stops = {{0, Palette::white(0.13)}, {0.5, Palette::white(0)}, {1, Palette::white(0)}};
    sheen.start = LinearGradient::top;
    sheen.end = LinearGradient::bottom;
    op.setOpacity(unit(glow));
    op.fillRect(box, sheen.in(box));
    op.restore();
}

// Four tile plates in a row, 12 points of room below them, centred in the notch.
void paintTiles(QPainter& op, const QRectF& box, double amount)
{
    // Plates keep their size while the notch grows. Open at 208 by 86, the row of 147 starts at x
    // 30.5 and y 22, leaving 34 below it; in a notch narrower than 147 the outer plates run past
    // the image and are cut.
    const double side = 30;
    const double spacing = 9;
    const double row = 4 * side + 3 * spacing;
    const double top = (box.height() - (side + 12)) / 2;
    double x = box.center().x() - row / 2;
    op.setOpacity(unit(amount));
    for (int i = 0; i < 4; ++i, x += side + spacing)
        op.fillPath(RoundedRect::continuous(QRectF(x, top, side, side), 5), Palette::white(0.13));
    op.setOpacity(1);
}

void paintSeam(QPainter& op, const QRectF& box, NotchTheme theme, double amount, qreal dpr)
{
    const ColorScheme dark = ColorScheme::dark;
    // Open at 208 by 86 this is 180 wide, from y 77.5 to 79, which leaves 7 below it.
    const QRectF seam(14, box.height() - 7 - 1.5, box.width() - 28, 1.5);
    if (seam.width() <= 0)
        return;
    // The opacity stays set on return, so a layer added after this one has to reset it.
    op.setOpacity(unit(amount));
    const QPainterPath capsule = RoundedRect::capsule(seam);
    const Blur::Result glow = Blur::blurred(seam, Blur::sigmaForRadius(6), dpr, [&](QPainter& gp) {
        gp.fillPath(capsule, withOpacity(theme.glow(dark), 0.5));
    });
    if (!glow.isNull())
        op.drawImage(glow.rect, glow.image);
    op.fillPath(capsule, theme.seamGradient(dark).in(seam));
}

void paintNotch(QPainter& painter, const QRectF& rect, NotchTheme theme, const NotchDemo::Metrics& m)
{
    // The theme as it looks on the dark scheme, whatever the window's scheme.
    const ColorScheme dark = ColorScheme::dark;
    const qreal dpr = std::max<qreal>(1, painter.device() ? painter.device()->devicePixelRatioF() : 1);
    const QRectF box(QPointF(0, 0), rect.size());
    const QSize px(int(std::ceil(box.width() * dpr)), int(std::ceil(box.height() * dpr)));
    if (px.isEmpty())
        return;
    QImage out(px, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is drawn below.
        QPainter op(&out);
        op.setRenderHint(QPainter::Antialiasing);
        const QPainterPath outline = m.shape.path(box);
        op.fillPath(outline, Qt::black);
        // At openness 0 all four amounts are 0 and only the black shape is left.
        if (m.glow > 0)
            paintGlow(op, box, outline, theme, m.glow, dpr);
        if (m.rim > 0) {
            const auto rim = LinearGradient::evenlySpaced(theme.colors(dark), LinearGradient::topLeading,
                                                          LinearGradient::bottomTrailing);
            const QImage layer = maskedFill(px, dpr, box, rim.in(box), &outline, NotchTheme::cornerFalloff(110));
            op.setOpacity(unit(m.rim));
            op.drawImage(box, layer);
            op.setOpacity(1);
        }
        if (m.tiles > 0)
            paintTiles(op, box, m.tiles);
        if (m.seam > 0)
            paintSeam(op, box, theme, m.seam, dpr);
    }
    painter.drawImage(rect, out);
}

} // namespace

// At 0.5 the notch is 150 by 53 with a rim of 0.09. At an overshoot of 1.05 it grows to 213.8 by
// 89.3, while glow, tiles and seam stay at 1.
NotchDemo::Metrics NotchDemo::metrics(double openness)
{
    const double t = openness;
    return {QSizeF(lerp(92, 208, t), lerp(20, 86, t)),
            NotchShape{lerp(9, 17, t), lerp(5, 8, t)},
            unit(t),
            unit(0.18 * t),
            unit(t),
            unit(t)};
}

NotchDemo::NotchDemo(NotchTheme theme, QWidget* parent) : QWidget(parent), theme_(theme)
{
    setFixedSize(frame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    openness_.setOnChange([this] { update(); });
    loop_ = Clock::shared().after(closedSeconds, [this] { setOpen(true); });
}

// Calls itself through the clock, flipping open_ each time: after the first wait of 0.7 s it
// opens, 2.6 s later it closes, and 0.7 s after that it opens again.
void NotchDemo::setOpen(bool open)
{
    open_ = open;
    openness_.animateTo(open ? 1 : 0, open ? openSpring() : closeSpring());
    // Each wait counts while the spring it follows runs.
    loop_ = Clock::shared().after(open ? openSeconds : closedSeconds, [this] { setOpen(!open_); });
}

void NotchDemo::paint(QPainter& painter, const QRectF& rect, NotchTheme theme, ColorScheme scheme, double openness)
{
    const QColor primary = Palette::semantic(Palette::Semantic::primary, scheme);
    const QPainterPath card = RoundedRect::continuous(rect, 14);
    painter.fillPath(card, withOpacity(primary, 0.05));
    painter.setPen(QPen(withOpacity(primary, 0.09), 0.5));
    painter.drawPath(RoundedRect::continuousInset(rect, 14, 0.25));
    painter.setPen(Qt::NoPen);

    const Metrics m = metrics(openness);
    // Centred and hung from the card's top edge: in a card 300 wide the open notch runs from x 46
    // to 254.
    const QRectF notch(rect.center().x() - m.size.width() / 2, rect.top(), m.size.width(), m.size.height());
    painter.save();
    // setClipRect replaces the caller's clip, so it sits between save and restore.
    painter.setClipRect(notch);
    paintNotch(painter, notch, theme, m);
    painter.restore();
}

void NotchDemo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, QRectF(rect()), theme_, EffectiveScheme::of(this), openness_.value());
}
