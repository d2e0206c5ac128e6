/*
 * Measures and draws text with one font, colour and case rule, applying the case in both so that
 * the measured width matches the drawn text.
 */
#include "Core/TextStyle.h"

#include "Core/Palette.h"
#include "Core/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

QSizeF TextStyle::size(const QString& text) const
{
    const QFontMetricsF fm(font);
    return {fm.horizontalAdvance(apply(text)), fm.height()};
}

void TextStyle::draw(QPainter& painter, const QRectF& rect, int flags, const QString& text) const
{
    // Saving and restoring keeps the font and pen from leaking into the caller's later drawing.
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, flags, apply(text));
    painter.restore();
}

TextStyle sectionLabelStyle(ColorScheme scheme)
{
    QFont font = Theme::Font::sectionLabel();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return {font, Palette::tone(Palette::Tone::faint, scheme), true};
}
