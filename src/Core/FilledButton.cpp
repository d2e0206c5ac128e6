/*
 * Draws a text button on a gradient and keeps its shadow in step with the hover and press amounts.
 * The shadow belongs to a graphics effect, so amountsChanged() hands it new values, while
 * paintEvent() works out the rest of the look afresh.
 */
#include "Core/FilledButton.h"

#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/ShadowEffect.h"
#include "Core/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

FilledButton::FilledButton(const QString& text, QWidget* parent) : KitButton(parent), shadow_(new ShadowEffect(this))
{
    setText(text);
    setFont(Theme::Font::bodyMedium());
    setGraphicsEffect(shadow_);
    // Gives the shadow its first values; shadow_ must exist by now.
    amountsChanged();
}

void FilledButton::amountsChanged()
{
    const FilledButtonStyle::Look look = currentLook();
    shadow_->setShadow(look.shadowColor, look.shadowRadius, look.shadowOffset);
    update();
}

QSize FilledButton::sizeHint() const
{
    const QFontMetricsF fm(font());
    // Text 50 by 17 grows by 16 at each side and 7 above and below, to 82 by 31.
    const QSizeF s = QSizeF(fm.horizontalAdvance(text()), fm.height()).grownBy(FilledButtonStyle::padding);
    return {static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height()))};
}

void FilledButton::paintEvent(QPaintEvent*)
{
    const FilledButtonStyle::Look look = currentLook();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // Applied before anything is painted, so that gradient, highlight and text shrink together.
    look.effect.apply(p, bounds);
    const QPainterPath shape = RoundedRect::continuous(bounds, FilledButtonStyle::radius);
    p.fillPath(shape, QBrush(look.gradient.in(bounds)));
    if (look.highlightOpacity > 0)
        p.fillPath(shape, Palette::white(look.highlightOpacity));
    p.setFont(font());
    p.setPen(Qt::white);
    p.drawText(bounds.marginsRemoved(FilledButtonStyle::padding), Qt::AlignCenter | Qt::TextSingleLine, text());
}
