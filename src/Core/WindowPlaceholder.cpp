/*
 * Paints a two-line notice over a whole window. The widget is a child of that window and filters
 * its events, so each resize of the window resizes the notice, and the next paint lays the text
 * out again from the new size.
 */
#include "Core/WindowPlaceholder.h"

#include "Core/EffectiveScheme.h"
#include "Core/Palette.h"
#include "Core/Theme.h"
#include "Core/VisualEffectBackdrop.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

WindowPlaceholder::WindowPlaceholder(const QString& title, const QString& line, QWidget* window)
    : QWidget(window), title_(title), line_(line)
{
    // Qt then clears nothing behind the widget, so paintEvent() has to cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (window) {
        setGeometry(window->rect());
        window->installEventFilter(this);
    }
}

bool WindowPlaceholder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void WindowPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const ColorScheme scheme = EffectiveScheme::of(this);
    QColor ground = VisualEffectBackdrop::tint(VisualEffectBackdrop::Material::underWindowBackground, scheme);
    // The tint is translucent, which would break the opaque promise made in the constructor.
    ground.setAlphaF(1);
    p.fillRect(rect(), ground);

    const QFont titleFont = Theme::Font::title();
    const QFont lineFont = Theme::Font::body();
    const QFontMetricsF tm(titleFont);
    const QFontMetricsF lm(lineFont);
    // Both lines and the 8 px gap are centred as one block: heights 20 and 16 make 44, so in a 300
    // px window the title starts at 128 and the line at 156.
    const double block = tm.height() + 8 + lm.height();
    const QRectF titleBox(24, (height() - block) / 2, width() - 48, tm.height());
    const QRectF lineBox(24, titleBox.bottom() + 8, width() - 48, lm.height());
    p.setFont(titleFont);
    p.setPen(Palette::tone(Palette::Tone::strong, scheme));
    p.drawText(titleBox, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
               tm.elidedText(title_, Qt::ElideRight, titleBox.width()));
    p.setFont(lineFont);
    p.setPen(Palette::tone(Palette::Tone::medium, scheme));
    p.drawText(lineBox, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
               lm.elidedText(line_, Qt::ElideRight, lineBox.width()));
}
