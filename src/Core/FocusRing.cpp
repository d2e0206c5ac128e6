/*
 * Supplies the pens for focus rings and an application style that adds the ring to push buttons.
 * The style lets Fusion paint the control first, then strokes the ring over it in the scheme of
 * the widget being drawn.
 */
#include "Core/FocusRing.h"

#include "Core/EffectiveScheme.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace FocusRing {

QPen pen(ColorScheme scheme)
{
    // On dark plates the accent alone is too close to their grey: a lighter blue keeps 3:1 against them.
    const QColor accent = Palette::semantic(Palette::Semantic::accent, scheme);
    return QPen(scheme == ColorScheme::dark ? accent.lighter(140) : accent, width);
}

QPen onAccentPen()
{
    return QPen(Qt::white, width);
}

namespace {

class RingStyle final : public QProxyStyle {
public:
    // The proxy owns the Fusion style; the object name is the mark useStandardStyle() looks for.
    RingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { setObjectName(QStringLiteral("quillbay")); }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        // Without a widget there is no scheme to look up, so no ring is drawn.
        if (element != CE_PushButton || !(option->state & State_HasFocus) || !widget)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(pen(EffectiveScheme::of(widget)));
        painter->setBrush(Qt::NoBrush);
        // The stroke is centred on its path, so a 2-point pen goes 1 point in to stay within the
        // button.
        painter->drawPath(RoundedRect::continuousInset(QRectF(option->rect), 4, width / 2));
        painter->restore();
    }
};

} // namespace

void useStandardStyle()
{
    if (QApplication::style() && QApplication::style()->objectName() == QLatin1String("quillbay"))
        return;
    // The application takes ownership of the style.
    QApplication::setStyle(new RingStyle);
}

} // namespace FocusRing
