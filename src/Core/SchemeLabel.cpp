/*
 * Paints a label's text itself, choosing the colour at each paint from the scheme then in force. A
 * fixed colour pair, once set, overrides the tone until a new tone is set.
 */
#include "Core/SchemeLabel.h"

#include "Core/EffectiveScheme.h"

#include <QPainter>

SchemeLabel::SchemeLabel(const QString& text, const QFont& font, Palette::Semantic tone, QWidget* parent)
    : QLabel(parent), tone_(tone)
{
    setTextFormat(Qt::PlainText);
    setFont(font);
    setText(text);
}

void SchemeLabel::setTone(Palette::Semantic tone)
{
    tone_ = tone;
    // Without dropping the fixed pair, currentColor() would go on preferring it and the new tone
    // would not show.
    color_.reset();
    update();
}

void SchemeLabel::setColor(ColorPair color)
{
    color_ = color;
    update();
}

QColor SchemeLabel::currentColor() const
{
    const ColorScheme scheme = EffectiveScheme::of(this);
    return color_ ? color_->on(scheme) : Palette::semantic(tone_, scheme);
}

void SchemeLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(currentColor());
    int flags = int(alignment());
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    const QRect r = contentsRect();
    // Only single-line text is shortened with an ellipsis.
    const QString shown = wordWrap() ? text() : p.fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
    p.drawText(r, flags, shown);
}
