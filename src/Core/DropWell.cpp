/*
 * Paints a rounded frame behind a single child widget and blends it between a resting and a lit
 * state. setTargeted() starts the blend, the animated amount asks for a repaint as it changes, and
 * paintEvent() turns its current value into colours through look(), so no colour is stored between
 * paints.
 */
#include "Core/DropWell.h"

#include "Core/EffectiveScheme.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

DropWell::DropWell(QWidget* content, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    amount_.setOnChange([this] { update(); });
    if (content)
        setContent(content);
}

void DropWell::setContent(QWidget* content)
{
    if (content_ == content)
        return;
    if (content_) {
        // The old content leaves the layout at once, but its deletion waits for the event loop, so
        // it may be replaced from one of its own signal handlers.
        layout()->removeWidget(content_);
        content_->deleteLater();
    }
    content_ = content;
    if (content_)
        layout()->addWidget(content_);
}

void DropWell::setTargeted(bool targeted)
{
    if (targeted == targeted_)
        return;
    targeted_ = targeted;
    amount_.animateTo(targeted ? 1 : 0, Motion::quick());
}

DropWell::Look DropWell::look(ColorScheme scheme, double targeted)
{
    // The two rims cross-fade: at targeted 0.5 the dashed rim keeps half its opacity, while the
    // accent factors are 0.275 for the solid rim and 0.035 for the fill.
    const QColor resting = scheme == ColorScheme::dark ? Palette::white(0.11) : Palette::black(0.085);
    return {withOpacity(Theme::accentVivid, 0.07 * targeted), withOpacity(resting, 1 - targeted),
            withOpacity(Theme::accentVivid, 0.55 * targeted), 1.0};
}

DropWell::Look DropWell::currentLook() const
{
    return look(EffectiveScheme::of(this), amount_.value());
}

void DropWell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Look l = currentLook();
    const QRectF bounds = rect();
    if (l.fill.alpha() > 0)
        p.fillPath(RoundedRect::continuous(bounds, kRadius), l.fill);
    // The border lies inside the edge: its centre line is inset by half its width.
    const QPainterPath border = RoundedRect::continuousInset(bounds, kRadius, l.lineWidth / 2);
    if (l.restingRim.alpha() > 0) {
        QPen pen(l.restingRim, l.lineWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Qt measures dashes in pen widths, so dividing by the width keeps them 4 points long
        // whatever the width.
        pen.setDashPattern({4 / l.lineWidth, 4 / l.lineWidth});
        pen.setDashOffset(0);
        pen.setMiterLimit(10);
        p.strokePath(border, pen);
    }
    if (l.targetRim.alpha() > 0) {
        QPen pen(l.targetRim, l.lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        p.strokePath(border, pen);
    }
}
