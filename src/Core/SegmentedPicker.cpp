/*
 * Lays out, paints and drives a row of equal segments. Mouse and keys go through choose(), which
 * runs setCurrentIndex inside an animation and then emits activated; calling setCurrentIndex
 * directly leaves the signal out. current_ takes the new index at once, while plate_ holds the
 * plate's own position and asks for a repaint as it changes. Painting and hit testing share
 * segments(), so what is drawn and what is clicked agree.
 */
#include "Core/SegmentedPicker.h"

#include "Core/FocusRing.h"
#include "Core/KitAccessibility.h"
#include "Core/EffectiveScheme.h"
#include "Core/Gradient.h"
#include "Core/Motion.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/Theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

SegmentedPickerStyle::Look SegmentedPickerStyle::look(ColorScheme scheme)
{
    if (scheme == ColorScheme::dark)
        return {Palette::white(0.08), Palette::white(0.24), Palette::black(0.25), Palette::white(0.12),
                Palette::semantic(Palette::Semantic::primary, scheme)};
    return {Palette::black(0.06), QColor(Qt::white), Palette::black(0.14), Palette::black(0.12),
            Palette::semantic(Palette::Semantic::primary, scheme)};
}

QList<QRectF> SegmentedPickerStyle::segments(double width, int count)
{
    QList<QRectF> out;
    if (count <= 0)
        return out;
    // The inset is taken off both ends first: 204 wide with 4 segments gives 50 each, starting at
    // 2, 52, 102 and 152.
    const double w = (width - 2 * inset) / count;
    for (int i = 0; i < count; ++i)
        out.append(QRectF(inset + i * w, inset, w, height - 2 * inset));
    return out;
}

int SegmentedPickerStyle::segmentAt(double width, int count, double x)
{
    const QList<QRectF> s = segments(width, count);
    for (int i = 0; i < s.size(); ++i) {
        // The right edge is excluded, so a shared edge belongs to the segment after it: x = 52
        // above is segment 1. The inset at either end belongs to none.
        if (x >= s[i].left() && x < s[i].right())
            return i;
    }
    return -1;
}

SegmentedPicker::SegmentedPicker(QStringList titles, double width, QWidget* parent)
    : QWidget(parent), titles_(std::move(titles)), width_(width)
{
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    plate_.setOnChange([this] { update(); });
}

QSize SegmentedPicker::sizeHint() const
{
    return {int(std::ceil(width_)), int(SegmentedPickerStyle::height)};
}

void SegmentedPicker::setCurrentIndex(int index)
{
    if (index < -1 || index >= titles_.size())
        index = -1;
    if (index == current_)
        return;
    // Without an earlier choice no plate was drawn, so it appears in place instead of gliding in
    // from a stale position.
    const bool first = current_ < 0;
    // current_ changes before the notifications, so state read back during them is already new.
    // Both the segment left and the one entered are reported; -1 is skipped.
    const int was = std::exchange(current_, index);
    KitAccessibility::notifyValue(this);
    for (int changed : {was, index})
        if (changed >= 0)
            KitAccessibility::notifyPart(this, changed, QAccessible::StateChanged);
    if (index >= 0) {
        if (first)
            plate_.jumpTo(index);
        else
            plate_.set(index);
    }
    update();
}

void SegmentedPicker::choose(int index)
{
    // A click on the inset arrives here as -1 and is dropped.
    if (index < 0 || index >= titles_.size())
        return;
    Motion::withAnimation(Motion::quick(), [&] { setCurrentIndex(index); });
    Q_EMIT activated(index);
}

void SegmentedPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    choose(SegmentedPickerStyle::segmentAt(width(), int(titles_.size()), event->position().x()));
}

void SegmentedPicker::keyPressEvent(QKeyEvent* event)
{
    const int n = int(titles_.size());
    switch (event->key()) {
    // Left and Right stop at the ends but still choose, so activated is emitted again there. Space
    // wraps: from index 2 of three, 3 % 3 gives 0. The max(1, n) avoids a division by zero when
    // there are no titles, and choose() then rejects the index.
    case Qt::Key_Left: choose(std::max(0, current_ - 1)); return;
    case Qt::Key_Right: choose(std::min(n - 1, current_ + 1)); return;
    case Qt::Key_Space: choose((current_ + 1) % std::max(1, n)); return;
    default: QWidget::keyPressEvent(event);
    }
}

void SegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = EffectiveScheme::of(this);
    const SegmentedPickerStyle::Look look = SegmentedPickerStyle::look(scheme);
    const QRectF bounds(0, 0, width(), SegmentedPickerStyle::height);
    p.fillPath(RoundedRect::continuous(bounds, SegmentedPickerStyle::radius), look.track);
    if (hasFocus()) {
        p.setPen(FocusRing::pen(scheme));
        p.drawPath(RoundedRect::continuousInset(bounds, SegmentedPickerStyle::radius, FocusRing::width / 2));
    }
    const QList<QRectF> segments = SegmentedPickerStyle::segments(width(), int(titles_.size()));
    if (segments.isEmpty())
        return;
    // The track's radius less the inset, 6 - 2 = 4, keeps the plate's corners parallel to the
    // track's.
    const double innerRadius = SegmentedPickerStyle::radius - SegmentedPickerStyle::inset;
    if (current_ >= 0) {
        QRectF plate = segments.first();
        // plate_ counts in segments and may be fractional: at 1.5 with segments 50 wide the left
        // edge is 2 + 75 = 77.
        plate.moveLeft(segments.first().left() + plate_.value() * plate.width());
        p.fillPath(RoundedRect::continuous(plate.translated(0, 0.5), innerRadius), look.plateShadow);
        p.fillPath(RoundedRect::continuous(plate, innerRadius), look.plate);
    }
    p.setPen(QPen(look.divider, 1));
    for (int i = 1; i < segments.size(); ++i) {
        // The dividers on both sides of the chosen segment are left out: with segment 1 of four
        // chosen, only the one before segment 3 is drawn.
        if (i == current_ || i - 1 == current_)
            continue;
        const double x = segments[i].left();
        p.drawLine(QPointF(x, 6), QPointF(x, SegmentedPickerStyle::height - 6));
    }
    p.setPen(look.text);
    for (int i = 0; i < segments.size(); ++i) {
        // The weight follows current_, so it switches at once while the plate may still be
        // gliding.
        p.setFont(Theme::Font::system(12, i == current_ ? QFont::Medium : QFont::Normal));
        p.drawText(segments[i], Qt::AlignCenter, titles_[i]);
    }
}
