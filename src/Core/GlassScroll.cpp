/*
 * Builds a see-through scroll area around an empty host widget, and can turn such an area into a
 * sideways row. For a row, an event filter passes wheel turns to the hidden horizontal scroll bar,
 * and that bar's value and range drive the fades at both ends.
 */
#include "Core/GlassScroll.h"

#include "Core/EdgeFadeEffect.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Hands a plain up-and-down wheel turn over the row's viewport to its horizontal scroll bar.
class SidewaysWheel final : public QObject {
public:
    // The area is the filter's parent, so the filter can't outlive the pointer it keeps.
    explicit SidewaysWheel(QScrollArea* area) : QObject(area), area_(area) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        auto* wheel = static_cast<QWheelEvent*>(event);
        QScrollBar* across = area_->horizontalScrollBar();
        const QScrollBar* down = area_->verticalScrollBar();
        // With Alt, Qt itself turns the wheel sideways; a row that scrolls up and down keeps its wheel.
        if (wheel->modifiers() & Qt::AltModifier || wheel->angleDelta().x() != 0 || wheel->angleDelta().y() == 0
            || across->maximum() == across->minimum() || down->maximum() != down->minimum())
            return QObject::eventFilter(watched, event);
        QCoreApplication::sendEvent(across, event);
        // Returning true stops the event here, so the viewport doesn't handle the same turn again.
        return true;
    }

private:
    QScrollArea* area_;
};

} // namespace

GlassScroll makeGlassScroll(QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The host keeps its own size instead of being fitted to the viewport, so whoever fills it has
    // to size it.
    area->setWidgetResizable(false);
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* host = new QWidget;
    host->setAttribute(Qt::WA_TranslucentBackground);
    // The area takes ownership of the host, which has no parent until now.
    area->setWidget(host);
    // setWidget() turns background filling on again.
    host->setAutoFillBackground(false);
    return {area, host};
}

void scrollSideways(QScrollArea* area, double fade)
{
    area->viewport()->installEventFilter(new SidewaysWheel(area));
    EdgeFadeEffect* effect = EdgeFade{0, 0, Qt::Horizontal}.applyTo(area);
    QScrollBar* bar = area->horizontalScrollBar();
    const auto follow = [effect, bar, fade] {
        // With a range of 0 to 200 and a fade of 16, value 0 gives {0, 16}, 50 gives {16, 16} and
        // 200 gives {16, 0}; an empty range gives no fade.
        effect->setFade({bar->value() > bar->minimum() ? fade : 0, bar->value() < bar->maximum() ? fade : 0,
                         Qt::Horizontal});
    };
    // The effect is the connection's context, so both connections end with it and `follow` can't
    // run on a deleted effect.
    QObject::connect(bar, &QScrollBar::valueChanged, effect, follow);
    QObject::connect(bar, &QScrollBar::rangeChanged, effect, follow);
    // The signals come only on a change, so the starting state is set by hand.
    follow();
}
