/*
 * Paints an accent rim, 8 in from the widget's edges, at an animated opacity. Showing and hiding
 * only change that opacity's target, and its change callback asks for the repaint.
 */
#include "Modules/DropOutline.h"

#include "Core/Motion.h"
#include "Core/RoundedRect.h"
#include "Core/Theme.h"

#include <QPainter>

DropOutline::DropOutline(Fill fill, QWidget* parent) : QWidget(parent), fill_(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    opacity_.setOnChange([this] { update(); });
}

void DropOutline::setShown(bool shown)
{
    opacity_.animateTo(shown ? 1 : 0, Motion::currentAnimation());
}

void DropOutline::paintEvent(QPaintEvent*)
{
    if (opacity_.value() <= 0.001)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity_.value());
    const QRectF r = QRectF(rect()).adjusted(8, 8, -8, -8);
    if (fill_ == Fill::faint) {
        QColor fill = Theme::accentVivid;
        fill.setAlphaF(0.06);
        p.fillPath(RoundedRect::continuous(r, 14), fill);
    }
    QColor rim = Theme::accentVivid;
    rim.setAlphaF(0.55);
    p.setPen(QPen(rim, 1.5));
    p.setBrush(Qt::NoBrush);
    // The inset is half the 1.5 pen, so the centred stroke covers 0 to 1.5 inside r.
    p.drawPath(RoundedRect::continuousInset(r, 14, 0.75));
}
