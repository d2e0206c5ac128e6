/*
 * Pairs a measured size with a closure that paints into the rectangle handed to it; the closures
 * capture by value, so a label needs nothing of its arguments later, and they pick the colour from
 * the pair at paint time, so one label serves both schemes.
 */
#include "Core/ButtonLabel.h"

#include "Platform/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

ButtonLabel ButtonLabel::text(const QString& text, const QFont& font, const ColorPair& color)
{
    const QFontMetricsF fm(font);
    const QSizeF size(std::ceil(fm.horizontalAdvance(text)), std::ceil(fm.height()));
    ButtonLabel label(size, [text, font, color](QPainter& p, const QRectF& r, ColorScheme scheme) {
        p.save();
        p.setFont(font);
        p.setPen(color.on(scheme));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
        p.restore();
    });
    label.words_ = text;
    return label;
}

ButtonLabel ButtonLabel::symbol(const QString& name, double pointSize, QFont::Weight weight, const ColorPair& color,
                                QSizeF frame)
{
    const double box = Symbols::boxSize(pointSize);
    // isEmpty() holds when either side is zero or less, so 30 by 0 also becomes the symbol's own
    // box.
    if (frame.isEmpty())
        frame = QSizeF(box, box);
    return {frame, [name, pointSize, weight, color](QPainter& p, const QRectF& r, ColorScheme scheme) {
                Symbols::draw(p, r.center(), name, pointSize, weight, color.on(scheme));
            }};
}
