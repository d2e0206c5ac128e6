/*
 * Draws one clickable colour tile that grows under the pointer and gains a ring while it is
 * current. Pointer events and setCurrent just start animations; their change callbacks request
 * repaints, and paintEvent takes its geometry and colours from look at the values reached so far.
 * A context-menu request leaves as a signal, so the receiver supplies the menu.
 */
#include "Modules/Color/Swatch.h"

#include "Core/EffectiveScheme.h"
#include "Core/Motion.h"
#include "Core/RoundedRect.h"

#include <QContextMenuEvent>
#include <QPainter>

Swatch::Swatch(const SampledColor& color, QWidget* parent) : QAbstractButton(parent), color_(color)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(color.hex());
    setFixedSize(sizeHint());
    hover_.setOnChange([this] { update(); });
    ring_.setOnChange([this] { update(); });
}

void Swatch::setCurrent(bool current)
{
    // Setting the same state again must not restart the ring's animation.
    if (current == current_)
        return;
    current_ = current;
    ring_.animateTo(current ? 1 : 0, Motion::quick());
}

// Depends on its arguments alone, so any stage of the animations can be computed without a widget.
// Hover 0.5 gives a scale of 1.045, applied about the box's centre; the ring's outset grows by the
// same factor and keeps its proportion to the tile.
Swatch::Look Swatch::look(const SampledColor& color, ColorScheme scheme, double hover, double current)
{
    Look l;
    l.scale = 1 + 0.09 * hover;
    const double side = kSize * l.scale;
    const QPointF centre(kBox / 2, kBox / 2);
    l.swatch = QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
    l.fill = color.toColor();
    l.stroke = Palette::black(0.16);
    l.ring = l.swatch.adjusted(-kRingOutset * l.scale, -kRingOutset * l.scale, kRingOutset * l.scale,
                               kRingOutset * l.scale);
    l.ringColor = Palette::tone(Palette::Tone::strong, scheme);
    // Fades the ring in through its alpha: halfway, it has 0.35 of the tone's own. At 0 paintEvent
    // skips the ring.
    l.ringColor.setAlphaF(float(l.ringColor.alphaF() * 0.7 * current));
    return l;
}

Swatch::Look Swatch::currentLook() const
{
    return look(color_, EffectiveScheme::of(this), hover_.value(), ring_.value());
}

void Swatch::paintEvent(QPaintEvent*)
{
    const Look l = currentLook();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = l.scale;
    // The corner radii grow with the tile, while the pen widths stay fixed. Each inset is half its
    // pen's width, which keeps the stroke inside its rectangle.
    p.fillPath(RoundedRect::continuous(l.swatch, 6 * scale), l.fill);
    p.strokePath(RoundedRect::continuousInset(l.swatch, 6 * scale, 0.375), QPen(l.stroke, 0.75));
    if (l.ringColor.alpha() > 0)
        p.strokePath(RoundedRect::continuousInset(l.ring, 8 * scale, 0.75), QPen(l.ringColor, 1.5));
}

void Swatch::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovering_ = true;
    hover_.animateTo(1, Motion::snap());
}

void Swatch::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovering_ = false;
    hover_.animateTo(0, Motion::snap());
}

void Swatch::contextMenuEvent(QContextMenuEvent* event)
{
    // Passes the position in global coordinates, so a receiver can place a menu without knowing
    // this widget.
    Q_EMIT menuRequested(event->globalPos());
}
