/*
 * Draws a fixed-size pop-up button and runs its menu. A click reaches openMenu, which waits in the
 * menu's own event loop, while Up and Down change the choice directly. Both paths store the choice
 * through setCurrentIndex and then emit activated themselves, so a programmatic change stays
 * without that signal. current_ is either -1 or a valid index into titles_, and the menu and the
 * painting index the list on the strength of that.
 */
#include "Core/PopUpPicker.h"

#include "Core/FocusRing.h"
#include "Core/KitAccessibility.h"
#include "Core/EffectiveScheme.h"
#include "Core/Gradient.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/Theme.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

PopUpPickerStyle::Look PopUpPickerStyle::look(ColorScheme scheme, bool hover, bool press)
{
    const QColor accent = Palette::semantic(Palette::Semantic::accent, scheme);
    // Press wins over hover. On the dark scheme the lift brightens the fill: white at 0.14 at
    // rest, 0.17 hovered, 0.20 pressed.
    const double lift = press ? 0.06 : hover ? 0.03 : 0;
    if (scheme == ColorScheme::dark)
        return {Palette::white(0.14 + lift), Palette::white(0.08), Palette::semantic(Palette::Semantic::primary, scheme),
                accent, QColor(Qt::white)};
    // A white fill cannot get brighter, so here the lift darkens the border instead, and only a
    // press changes the fill.
    return {press ? QColor::fromRgbF(0.92f, 0.92f, 0.92f) : QColor(Qt::white), Palette::black(0.14 + lift),
            Palette::semantic(Palette::Semantic::primary, scheme), accent, QColor(Qt::white)};
}

PopUpPicker::PopUpPicker(QStringList titles, double width, QWidget* parent)
    : QAbstractButton(parent), titles_(std::move(titles)), width_(width)
{
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, &PopUpPicker::openMenu);
}

QSize PopUpPicker::sizeHint() const
{
    // Rounded up so that a fractional width is not cut short: 120.4 gives 121 pixels.
    return {int(std::ceil(width_)), int(PopUpPickerStyle::height)};
}

void PopUpPicker::setCurrentIndex(int index)
{
    // Any index outside the list means no choice: with three titles, 3 and -2 both become -1.
    if (index < -1 || index >= titles_.size())
        index = -1;
    if (index == current_)
        return;
    current_ = index;
    setText(index >= 0 ? titles_[index] : QString());
    // Comes after current_ and the text are updated, so whoever reads the value back in response
    // gets the new one.
    KitAccessibility::notifyValue(this);
    update();
}

void PopUpPicker::openMenu()
{
    QMenu menu(this);
    // The menu takes the palette of the window it opens from.
    menu.setAttribute(Qt::WA_WindowPropagation);
    // One choice of several: only the current one is marked, not a box beside every item.
    auto* group = new QActionGroup(&menu);
    // The group and the actions are children of the menu on the stack, so they go when this
    // function returns.
    group->setExclusive(true);
    QList<QAction*> actions;
    for (int i = 0; i < titles_.size(); ++i) {
        QAction* a = menu.addAction(titles_[i]);
        a->setCheckable(true);
        group->addAction(a);
        a->setChecked(i == current_);
        actions.append(a);
    }
    // Opens with the current choice under the pointer and highlighted, as pop-up menus do.
    QAction* start = current_ >= 0 ? actions[current_] : nullptr;
    if (start)
        menu.setActiveAction(start);
    QAction* chosen = menu.exec(mapToGlobal(QPoint(0, 0)), start);
    // A dismissed menu returns null, which is not in the list, so the index is -1 and the choice
    // stays. Picking the item already chosen passes this test and still emits activated, unlike a
    // key press that changes nothing.
    const int index = int(actions.indexOf(chosen));
    if (index < 0)
        return;
    setCurrentIndex(index);
    // What the choice triggers may rebuild the page this button lives on: let the menu unwind first.
    QPointer<PopUpPicker> self(this);
    // The index is captured by value, so the signal carries the item picked even if the choice
    // moves again before the event loop delivers it.
    QMetaObject::invokeMethod(this, [self, index] {
        if (self)
            Q_EMIT self->activated(index);
    }, Qt::QueuedConnection);
}

void PopUpPicker::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovering_ = true;
    update();
}

void PopUpPicker::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovering_ = false;
    update();
}

void PopUpPicker::keyPressEvent(QKeyEvent* event)
{
    // Up and Down step through the choices without the menu, as pop-ups do.
    const int n = int(titles_.size());
    // Stays -1 for every other key. With no choice yet, Up and Down both go to the first title;
    // otherwise they stop at the ends, so Down on index 2 of three titles gives 2 again.
    int next = -1;
    if (event->key() == Qt::Key_Up)
        next = current_ < 0 ? 0 : std::max(0, current_ - 1);
    else if (event->key() == Qt::Key_Down)
        next = current_ < 0 ? 0 : std::min(n - 1, current_ + 1);
    // The base class turns Space into a click, which opens the menu.
    if (next < 0)
        return QAbstractButton::keyPressEvent(event);
    // At either end the key is swallowed without a signal.
    if (next != current_) {
        setCurrentIndex(next);
        Q_EMIT activated(next);
    }
}

void PopUpPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = EffectiveScheme::of(this);
    const PopUpPickerStyle::Look look = PopUpPickerStyle::look(scheme, hovering_, isDown());
    // Half a pixel in on each side, so the border stroke, centred on the outline, is not clipped
    // at the widget's edge.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath outline = RoundedRect::continuous(bounds, PopUpPickerStyle::radius);
    p.fillPath(outline, look.fill);
    // The focus ring takes the place of the border. Insetting it by half its width puts the ring's
    // outer edge on the outline.
    if (hasFocus()) {
        p.setPen(FocusRing::pen(scheme));
        p.drawPath(RoundedRect::continuousInset(bounds, PopUpPickerStyle::radius, FocusRing::width / 2));
    } else {
        p.setPen(QPen(look.border, 0.5));
        p.drawPath(outline);
    }

    const double box = PopUpPickerStyle::chevronBox;
    // The widget is 22 high and bounds 21, so the accent box comes out 16 wide and 15 high, 3 from
    // the right, top and bottom.
    const QRectF chevrons(bounds.right() - box - 3, bounds.top() + 3, box, bounds.height() - 6);
    p.fillPath(RoundedRect::continuous(chevrons, 3.5), look.chevronFill);
    QPen pen(look.chevron, 1.4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    const QPointF c = chevrons.center();
    p.drawPolyline(QPolygonF({c + QPointF(-3, -1.5), c + QPointF(0, -4.5), c + QPointF(3, -1.5)}));
    p.drawPolyline(QPolygonF({c + QPointF(-3, 1.5), c + QPointF(0, 4.5), c + QPointF(3, 1.5)}));

    if (current_ >= 0) {
        p.setPen(look.text);
        p.setFont(Theme::Font::system(12, QFont::Normal));
        // Runs from the text inset to 4 short of the chevron box: a picker 120 wide leaves 100.5 -
        // 0.5 - 8 - 4 = 88 for the title. The font has to be set before this, as the eliding
        // measures with the painter's current font.
        const QRectF textRect(bounds.left() + PopUpPickerStyle::textInset, bounds.top(),
                              chevrons.left() - bounds.left() - PopUpPickerStyle::textInset - 4, bounds.height());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(titles_[current_], Qt::ElideRight, int(textRect.width())));
    }
}
