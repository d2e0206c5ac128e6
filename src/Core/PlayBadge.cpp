/*
 * Paints a round button from a Look computed afresh out of the playing state, the diameter and an
 * animated visibility amount. Showing or hiding flips visible_ and mouse handling at once, while
 * shown_ moves gradually and requests a repaint on each change, so a badge still fading out no
 * longer takes clicks.
 */
#include "Core/PlayBadge.h"

#include "Core/Palette.h"
#include "Platform/Symbols.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>

// The visibility amount starts at its end value, so a new badge appears or stays hidden without
// animating.
PlayBadge::PlayBadge(bool isPlaying, bool visible, double diameter, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), playing_(isPlaying), visible_(visible), diameter_(diameter), shown_(visible ? 1.0 : 0.0)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    setToolTip(currentLook().help);
    shown_.setOnChange([this] { update(); });
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QSize PlayBadge::sizeHint() const
{
    const int edge = static_cast<int>(std::ceil(diameter_));
    return {edge, edge};
}

void PlayBadge::setPlaying(bool playing)
{
    if (playing == playing_)
        return;
    playing_ = playing; // the switch itself is not animated
    // Must follow the assignment above, since currentLook() reads playing_.
    setToolTip(currentLook().help);
    update();
}

void PlayBadge::setBadgeVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    shown_.animateTo(visible ? 1 : 0, Motion::snap());
}

// For diameter 20 the glyph is 8.4 and the play symbol moves right by 0.7; half shown gives scale
// 0.85 and opacity 0.5.
PlayBadge::Look PlayBadge::look(bool isPlaying, double diameter, double shown)
{
    return {isPlaying ? QStringLiteral("stop.fill") : QStringLiteral("play.fill"),
            diameter * 0.42,
            isPlaying ? 0.0 : diameter * 0.035,
            Palette::black(0.66),
            Palette::white(0.2),
            0.5,
            isPlaying ? QCoreApplication::translate("PlayBadge", "Stop") : QCoreApplication::translate("PlayBadge", "Play"),
            {0.7 + 0.3 * shown, shown}};
}

// Limits clicks to the disc: at diameter 20 the corner (0, 0) lies about 14 from the centre,
// beyond the radius of 10.
bool PlayBadge::hitButton(const QPoint& pos) const
{
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    return visible_ && std::hypot(d.x(), d.y()) <= diameter_ / 2;
}

void PlayBadge::paintEvent(QPaintEvent*)
{
    const Look l = currentLook();
    if (l.effect.opacity <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, diameter_, diameter_);
    l.effect.apply(p, circle);
    p.setPen(Qt::NoPen);
    p.setBrush(l.fill);
    p.drawEllipse(circle);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(l.rim, l.rimWidth));
    // A pen straddles its path, so the rim is inset by half its width to stay within the disc.
    const double half = l.rimWidth / 2;
    p.drawEllipse(circle.adjusted(half, half, -half, -half));
    Symbols::draw(p, circle.center() + QPointF(l.glyphShiftX, 0), l.symbol, l.glyphSize, QFont::Bold, Qt::white);
}
