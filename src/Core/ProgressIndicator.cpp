/*
 * Draws a ring of fading spokes and turns it by advancing phase_ one spoke per clock tick. The
 * tick lives only between show and hide, so a hidden indicator causes no repaints and resumes from
 * the phase it had.
 */
#include "Core/ProgressIndicator.h"

#include "Core/EffectiveScheme.h"
#include "Core/Palette.h"

#include <QPainter>

#include <cmath>
#include <numbers>

ProgressIndicator::ProgressIndicator(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ProgressIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    tick_ = Clock::shared().every(kStepSeconds, [this] {
        phase_ = (phase_ + 1) % kSpokes;
        update();
    });
}

void ProgressIndicator::hideEvent(QHideEvent* event)
{
    tick_.cancel();
    QWidget::hideEvent(event);
}

void ProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = Palette::tone(Palette::Tone::medium, EffectiveScheme::of(this));
    const QPointF centre = QRectF(rect()).center();
    const double outer = kDiameter / 2;
    const double inner = outer * 0.45;
    for (int i = 0; i < kSpokes; ++i) {
        // The leading spoke is full strength; the ones behind it fade.
        const int age = (phase_ - i + kSpokes) % kSpokes;
        QColor c = base;
        // Opacity falls linearly with age but not below 0.15 of the tone's own, so the oldest
        // spokes remain visible.
        c.setAlphaF(base.alphaF() * std::max(0.15, 1.0 - double(age) / kSpokes));
        // Subtracting a quarter turn puts spoke 0 at the top; as y grows downward, higher indices
        // follow clockwise.
        const double a = 2 * std::numbers::pi * i / kSpokes - std::numbers::pi / 2;
        p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * inner, centre + QPointF(std::cos(a), std::sin(a)) * outer);
    }
}
