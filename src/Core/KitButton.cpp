/*
 * Turns pointer crossings and the button's pressed and released signals into two animated amounts,
 * both reporting through amountsChanged(), where a subclass can react to each step.
 */
#include "Core/KitButton.h"

#include "Core/EffectiveScheme.h"

KitButton::KitButton(QWidget* parent) : QAbstractButton(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    hover_.setOnChange([this] { amountsChanged(); });
    press_.setOnChange([this] { amountsChanged(); });
    connect(this, &QAbstractButton::pressed, this, [this] { press_.animateTo(1, Motion::snap()); });
    connect(this, &QAbstractButton::released, this, [this] { press_.animateTo(0, Motion::snap()); });
}

ColorScheme KitButton::scheme() const
{
    return EffectiveScheme::of(this);
}

void KitButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    setHovering(true);
}

void KitButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setHovering(false);
}

void KitButton::setHovering(bool hovering)
{
    // A repeated value stops here, so it neither restarts the animation nor emits again. The
    // signal below goes out as the animation starts, not when it ends.
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    hover_.animateTo(hovering ? 1 : 0, Motion::snap());
    Q_EMIT hoveringChanged(hovering);
}
