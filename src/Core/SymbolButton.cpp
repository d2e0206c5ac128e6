/*
 * Paints a single symbol as a button that can fade in and out. setRevealed moves opacity_, whose
 * changes ask for repaints, and paintEvent applies that opacity to the glyph and the focus ring
 * alike. The colour is picked from the pair at each paint, so it follows the scheme in force.
 */
#include "Core/SymbolButton.h"

#include "Core/EffectiveScheme.h"
#include "Core/FocusRing.h"
#include "Platform/Symbols.h"

#include <QPainter>

#include <cmath>

SymbolButton::SymbolButton(const QString& symbol, double pointSize, QFont::Weight weight, ColorPair color,
                           QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), pointSize_(pointSize), weight_(weight), color_(std::move(color))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    opacity_.setOnChange([this] { update(); });
}

void SymbolButton::setSymbol(const QString& symbol)
{
    if (symbol == symbol_)
        return;
    symbol_ = symbol;
    update();
}

void SymbolButton::setRevealed(bool revealed, const std::optional<Motion::Animation>& animation)
{
    revealed_ = revealed;
    // Switches at once, not when the fade ends: a button fading out already lets clicks through,
    // and one fading in already takes them.
    setAttribute(Qt::WA_TransparentForMouseEvents, !revealed);
    opacity_.animateTo(revealed ? 1 : 0, animation);
}

QSize SymbolButton::sizeHint() const
{
    const int edge = static_cast<int>(std::ceil(Symbols::boxSize(pointSize_)));
    return {edge, edge};
}

void SymbolButton::paintEvent(QPaintEvent*)
{
    // A hidden button is still a shown widget and gets paint events.
    if (opacity_.value() <= 0)
        return;
    QPainter p(this);
    p.setOpacity(opacity_.value());
    const ColorScheme scheme = EffectiveScheme::of(this);
    Symbols::draw(p, QRectF(rect()).center(), symbol_, pointSize_, weight_, color_.on(scheme));
    if (hasFocus()) {
        // A button made focusable shows it with a ring round the glyph.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(FocusRing::pen(scheme));
        // Half the pen's width inwards, so the whole stroke stays inside the widget.
        const double inset = FocusRing::width / 2;
        p.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}
