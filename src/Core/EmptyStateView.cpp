/*
 * Paints a symbol, a message and an optional hint as one centred column. layout() computes the
 * rectangles from measured text, and both sizeHint() and paintEvent() use it, so the height asked
 * for and the drawing follow the same rules. An animated presence drives scale and opacity, and
 * the widget hides itself once it has faded out.
 */
#include "Core/EmptyStateView.h"

#include "Core/EffectiveScheme.h"
#include "Core/Palette.h"
#include "Core/ScaleFade.h"
#include "Core/Theme.h"
#include "Platform/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

// Measures wrapped text in a box of practically unlimited height and at least 1 wide. Rounding up
// keeps drawText() from wrapping differently in a slightly narrower rectangle.
QSizeF textSize(const QFont& font, const QString& text, double width)
{
    const QRectF r = QFontMetricsF(font).boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e6), kTextFlags, text);
    return {std::ceil(r.width()), std::ceil(r.height())};
}

} // namespace

EmptyStateView::EmptyStateView(const QString& symbol, const QString& message, const std::optional<QString>& hint,
                               QWidget* parent)
    : QWidget(parent), symbol_(symbol), message_(message), hint_(hint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    presence_.setOnChange([this] { update(); });
    presence_.setOnFinished([this] {
        // Checked at the end because the view may have been presented again while it was fading
        // out.
        if (!presented_)
            hide();
    });
}

void EmptyStateView::setContent(const QString& symbol, const QString& message, const std::optional<QString>& hint)
{
    symbol_ = symbol;
    message_ = message;
    hint_ = hint;
    updateGeometry();
    update();
}

void EmptyStateView::setPresented(bool presented)
{
    if (presented == presented_)
        return;
    presented_ = presented;
    // Shown before the animation starts, or nothing of the fade-in would be seen; when going away,
    // the hide waits for the finish.
    if (presented)
        show();
    presence_.set(presented ? 1 : 0);
}

EmptyStateView::Layout EmptyStateView::layout(const QSizeF& size, const QString& message,
                                              const std::optional<QString>& hint)
{
    const double box = Symbols::boxSize(kSymbolSize);
    const QSizeF m = textSize(Theme::Font::caption(), message, size.width());
    std::optional<QSizeF> h;
    if (hint)
        h = textSize(Theme::Font::micro(), *hint, size.width());
    const double total = box + kSymbolSpacing + m.height() + (h ? kHintSpacing + h->height() : 0);
    const double cx = size.width() / 2;
    // Half the leftover height goes above the column; a column taller than the area gives a
    // negative y and spills equally at both ends.
    double y = (size.height() - total) / 2;
    Layout out;
    out.symbol = QRectF(cx - box / 2, y, box, box);
    y += box + kSymbolSpacing;
    out.message = QRectF(cx - m.width() / 2, y, m.width(), m.height());
    y += m.height();
    if (h)
        out.hint = QRectF(cx - h->width() / 2, y + kHintSpacing, h->width(), h->height());
    return out;
}

QSize EmptyStateView::sizeHint() const
{
    // With height 0 the column is centred on y = 0: a total of 60 runs from -30 to 30, so bottom
    // minus top gives the full 60.
    const Layout l = layout(QSizeF(240, 0), message_, hint_);
    const double bottom = l.hint ? l.hint->bottom() : l.message.bottom();
    return {240, static_cast<int>(std::ceil(bottom - l.symbol.top()))};
}

void EmptyStateView::paintEvent(QPaintEvent*)
{
    const double presence = presence_.value();
    if (presence <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ScaleFade{0.97 + 0.03 * presence, presence}.apply(p, rect());
    const ColorScheme scheme = EffectiveScheme::of(this);
    const Layout l = layout(size(), message_, hint_);
    Symbols::draw(p, l.symbol.center(), symbol_, kSymbolSize, QFont::Light, Palette::tone(Palette::Tone::faint, scheme));
    p.setFont(Theme::Font::caption());
    p.setPen(Palette::tone(Palette::Tone::medium, scheme));
    p.drawText(l.message, kTextFlags, message_);
    if (l.hint) {
        p.setFont(Theme::Font::micro());
        p.setPen(Palette::tone(Palette::Tone::faint, scheme));
        p.drawText(*l.hint, kTextFlags, *hint_);
    }
}
