/*
 * Works out the colours of a shortcut field from scheme, pointer and recording state, and paints
 * it with them. setRecording and the enter and leave handlers only store a flag and ask for a
 * repaint; paintEvent then reads everything through currentLook. The recording flag changes
 * nothing but the look here, so catching the keys and setting the text is up to the caller.
 */
#include "Core/KeyField.h"

#include "Core/EffectiveScheme.h"
#include "Core/FocusRing.h"
#include "Core/Gradient.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Shared by sizeHint and paintEvent: the text has to be measured in the font it is drawn in.
QFont fieldFont()
{
    return Theme::Font::system(12, QFont::Medium);
}

} // namespace

KeyFieldStyle::Look KeyFieldStyle::look(ColorScheme scheme, bool hovering, bool recording)
{
    const QColor quaternary = Palette::semantic(Palette::Semantic::quaternary, scheme);
    const QColor accent = Palette::semantic(Palette::Semantic::accent, scheme);
    return {withOpacity(quaternary, hovering || recording ? 0.8 : 0.45),
            recording ? accent : QColor(Qt::transparent),
            1.2,
            recording ? accent : Palette::semantic(Palette::Semantic::primary, scheme)};
}

KeyField::KeyField(QWidget* parent) : QAbstractButton(parent)
{
    // Takes focus by Tab as well as by click, which the focus ring in paintEvent relies on.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void KeyField::setRecording(bool recording)
{
    if (recording == recording_)
        return;
    recording_ = recording;
    update();
}

KeyFieldStyle::Look KeyField::currentLook() const
{
    return KeyFieldStyle::look(EffectiveScheme::of(this), hovering_, recording_);
}

QSize KeyField::sizeHint() const
{
    const QFontMetricsF fm(fieldFont());
    // A text 50 wide needs 50 + 18 = 68 and gets the minimum of 78; one 70 wide gets 88. Fractions
    // round up so the text is not cut.
    const double w = std::max(KeyFieldStyle::minimumWidth, fm.horizontalAdvance(text()) + 2 * KeyFieldStyle::horizontalPadding);
    return {int(std::ceil(w)), int(std::ceil(fm.height() + 2 * KeyFieldStyle::verticalPadding))};
}

void KeyField::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovering_ = true;
    update();
}

void KeyField::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovering_ = false;
    update();
}

void KeyField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const KeyFieldStyle::Look look = currentLook();
    const QRectF bounds = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.fillPath(RoundedRect::continuous(bounds, KeyFieldStyle::radius), look.fill);
    // The recording outline takes the place of the focus ring. Otherwise the outline is
    // transparent, its alpha is 0, and a focused field falls through to the ring.
    if (look.outline.alpha() > 0) {
        p.setPen(QPen(look.outline, look.outlineWidth));
        // A new QPainter has no brush, so this strokes the outline without covering the fill.
        p.drawPath(RoundedRect::continuousInset(bounds, KeyFieldStyle::radius, look.outlineWidth / 2));
    } else if (hasFocus()) {
        p.setPen(FocusRing::pen(EffectiveScheme::of(this)));
        p.drawPath(RoundedRect::continuousInset(bounds, KeyFieldStyle::radius, FocusRing::width / 2));
    }
    p.setPen(look.text);
    p.setFont(fieldFont());
    p.drawText(bounds, Qt::AlignCenter, text());
}
