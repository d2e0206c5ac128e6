/*
 * Sizes a button from its label plus padding and paints the label centred over the hover fill,
 * with the button's text kept equal to the label's words.
 */
#include "Core/SoftButton.h"

#include "Core/RoundedRect.h"

#include <QPainter>

#include <cmath>

SoftButton::SoftButton(SoftButtonStyle style, ButtonLabel label, QWidget* parent)
    : KitButton(parent), style_(style), label_(std::move(label))
{
    // The painted words are the button's text, for the screen reader.
    setText(label_.words());
}

void SoftButton::setLabel(ButtonLabel label)
{
    label_ = std::move(label);
    setText(label_.words());
    // The new label may need another size, so layouts must ask sizeHint again; update() covers the
    // case where the size stays the same.
    updateGeometry();
    update();
}

QSize SoftButton::sizeHint() const
{
    const QSizeF s = label_.size().grownBy(style_.padding);
    return {static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height()))};
}

void SoftButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const SoftButtonStyle::Look look = currentLook();
    // Has to come before the fill and the label, since it affects only what is painted after it.
    look.effect.apply(p, bounds);
    if (look.fill.alpha() > 0)
        p.fillPath(RoundedRect::continuous(bounds, style_.radius), look.fill);
    const QRectF inner = bounds.marginsRemoved(style_.padding);
    const QSizeF ls = label_.size();
    label_.paint(p, QRectF(inner.center() - QPointF(ls.width() / 2, ls.height() / 2), ls), scheme());
}
