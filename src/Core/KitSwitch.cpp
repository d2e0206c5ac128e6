/*
 * Keeps an animated on amount beside the button's checked state and paints the switch from it. A
 * change of state moves the amount in checkStateSet() or nextCheckState(), each step of it
 * repaints, and paintEvent() gets colours and knob position for it from SwitchStyle::look(). The
 * flipping_ flag tells a flip through a click or key from a setChecked() made by code.
 */
#include "Core/KitSwitch.h"

#include "Core/EffectiveScheme.h"
#include "Core/FocusRing.h"
#include "Core/Gradient.h"
#include "Core/Motion.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"

#include <QPainter>
#include <QSignalBlocker>

SwitchStyle::Look SwitchStyle::look(ColorScheme scheme, double on, bool enabled)
{
    const bool dark = scheme == ColorScheme::dark;
    const QColor off = dark ? Palette::white(0.16) : Palette::black(0.09);
    const QColor accent = Palette::semantic(Palette::Semantic::accent, scheme);
    // The border is given 1 - on, so it fades while the accent fills the track: 0.75 at an on
    // amount of 0.25, and 0 at 1, where paintEvent() skips it.
    return {mix(off, accent, on),
            withOpacity(dark ? Palette::white(0.12) : Palette::black(0.14), 1 - on),
            dark ? QColor::fromRgbF(0.95f, 0.95f, 0.95f) : QColor(Qt::white),
            on,
            enabled ? 1.0 : 0.45};
}

KitSwitch::KitSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    on_.setOnChange([this] { update(); });
}

void KitSwitch::setCheckedSilently(bool on)
{
    // Holds back signals only; checkStateSet() is a virtual call and still runs, so the knob
    // follows.
    const QSignalBlocker block(this);
    setChecked(on);
}

void KitSwitch::checkStateSet()
{
    // The user slides it; the store or a caller sets it at once, unless a transaction animates.
    if (flipping_)
        on_.animateTo(isChecked() ? 1 : 0, Motion::snap());
    else
        on_.set(isChecked() ? 1 : 0);
}

void KitSwitch::nextCheckState()
{
    flipping_ = true;
    // toggled() is emitted inside this call and a slot may change the state again, so the slide
    // below reads isChecked() anew.
    setChecked(!isChecked());
    flipping_ = false;
    // A pointer click sets the state with checkStateSet() held back: slide here as well.
    on_.animateTo(isChecked() ? 1 : 0, Motion::snap());
}

SwitchStyle::Look KitSwitch::currentLook() const
{
    return SwitchStyle::look(EffectiveScheme::of(this), on_.value(), isEnabled());
}

QSize KitSwitch::sizeHint() const
{
    return SwitchStyle::size.toSize() + QSize(4, 4);
}

void KitSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const SwitchStyle::Look look = currentLook();
    p.setOpacity(look.opacity);
    const QRectF track(QPointF((width() - SwitchStyle::size.width()) / 2, (height() - SwitchStyle::size.height()) / 2),
                       SwitchStyle::size);
    if (hasFocus()) {
        p.setPen(FocusRing::pen(EffectiveScheme::of(this)));
        p.drawPath(RoundedRect::capsule(track.adjusted(-2, -2, 2, 2)));
    }
    p.fillPath(RoundedRect::capsule(track), look.track);
    if (look.trackBorder.alpha() > 0) {
        p.setPen(QPen(look.trackBorder, 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(RoundedRect::capsule(track.adjusted(0.25, 0.25, -0.25, -0.25)));
    }
    // In a track of 30 by 17 the knob is 17 - 3 = 14 across and travels 30 - 3 - 14 = 13: its left
    // edge runs from 1.5 to 14.5, which leaves 1.5 free at either end.
    const double d = track.height() - 2 * SwitchStyle::knobInset;
    const double travel = track.width() - 2 * SwitchStyle::knobInset - d;
    const QRectF knob(track.left() + SwitchStyle::knobInset + travel * look.knobX, track.top() + SwitchStyle::knobInset, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::black(0.12));
    p.drawEllipse(knob.translated(0, 0.5));
    p.setBrush(look.knob);
    p.drawEllipse(knob);
}
