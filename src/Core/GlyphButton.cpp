/*
 * Paints a round button in layers, from the bottom up: tint circle, blurred glow, symbol, focus
 * ring. Colours come from look(), a pure function of scheme, hover amount and theme glow, which
 * currentLook() feeds with the live values. The preferences are reached through settings(), whose
 * first call also subscribes to theme changes; `watching_` records that subscription and must
 * change together with `settings_`.
 */
#include "Core/GlyphButton.h"

#include "Core/Blur.h"
#include "Core/FocusRing.h"
#include "Core/Gradient.h"
#include "Core/KitPreferences.h"
#include "Core/Palette.h"
#include "Platform/Symbols.h"

#include <QPainter>

GlyphButton::GlyphButton(const QString& symbol, const QString& help, bool isDestructive, std::function<void()> action,
                         QWidget* parent)
    : KitButton(parent), symbol_(symbol), destructive_(isDestructive)
{
    setFixedSize(22, 22);
    setToolTip(help);
    // Calling an empty std::function throws, so a button without an action gets no connection.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void GlyphButton::setSymbol(const QString& symbol)
{
    if (symbol == symbol_)
        return;
    symbol_ = symbol;
    update();
}

void GlyphButton::setSettings(KitPreferences* settings)
{
    if (settings_ == settings && watching_)
        return;
    // This must run before `settings_` changes: settings() still returns the old store here, and
    // makes no new connection because `watching_` is true.
    if (watching_)
        disconnect(&this->settings(), &KitPreferences::notchThemeChanged, this, nullptr);
    settings_ = settings;
    // The next call of settings() subscribes to the new store.
    watching_ = false;
    update();
}

// Connects at most once per store, however often painting calls it; null means the shared
// preferences.
KitPreferences& GlyphButton::settings() const
{
    KitPreferences& store = settings_ ? *settings_ : KitPreferences::shared();
    if (!watching_) {
        watching_ = true;
        auto* self = const_cast<GlyphButton*>(this);
        connect(&store, &KitPreferences::notchThemeChanged, self, [self] { self->update(); });
    }
    return store;
}

// At hover 0.5 a plain button gets a glyph colour mixed halfway, a glow opacity of 0.225 and a
// tint opacity of 0.5; a destructive one has glow opacity 0 at every hover amount.
GlyphButton::Look GlyphButton::look(ColorScheme scheme, double hover, bool isDestructive, const QColor& themeGlow)
{
    const QColor rest = Palette::tone(Palette::Tone::medium, scheme);
    const QColor hovered = isDestructive ? withOpacity(Palette::semantic(Palette::Semantic::red, scheme), 0.9)
                                         : Palette::tone(Palette::Tone::strong, scheme);
    return {mix(rest, hovered, hover), withOpacity(themeGlow, isDestructive ? 0.0 : 0.45 * hover), 6,
            withOpacity(Palette::hoverTint().on(scheme), hover)};
}

GlyphButton::Look GlyphButton::currentLook() const
{
    const ColorScheme s = scheme();
    // The theme is read only when the glow can show, so a button at rest needs no settings.
    const QColor glow = hoverAmount() > 0 && !destructive_ ? settings().notchTheme().glow(s) : QColor(Qt::transparent);
    return look(s, hoverAmount(), destructive_, glow);
}

void GlyphButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const Look l = currentLook();
    const QRectF bounds(0, 0, kSize, kSize);
    if (l.tint.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(l.tint);
        p.drawEllipse(bounds);
    }
    const QPointF centre = bounds.center();
    if (l.glow.alpha() > 0) {
        const qreal dpr = Symbols::deviceScale(p);
        // This white rendering only tells whether the symbol can be drawn and how large its image
        // is; its pixels are never painted.
        const QImage glyph = Symbols::render(symbol_, kGlyphSize, QFont::DemiBold, Qt::white, dpr);
        if (!glyph.isNull()) {
            // Image pixels divided by the device scale give logical units: 42 pixels at scale 2
            // make an edge of 21.
            const double edge = glyph.width() / dpr;
            const QRectF at(centre - QPointF(edge / 2, edge / 2), QSizeF(edge, edge));
            QColor rgb = l.glow;
            // The glow is blurred at full opacity and faded once by setOpacity() below; keeping
            // the alpha here would fade it twice.
            rgb.setAlphaF(1);
            const Blur::Result glow = Blur::blurred(at, Blur::sigmaForRadius(l.glowRadius), dpr, [&](QPainter& g) {
                g.drawImage(at, Symbols::render(symbol_, kGlyphSize, QFont::DemiBold, rgb, dpr));
            });
            p.save();
            p.setOpacity(l.glow.alphaF());
            p.drawImage(glow.rect, glow.image);
            p.restore();
        }
    }
    Symbols::draw(p, centre, symbol_, kGlyphSize, QFont::DemiBold, l.glyph);
    if (hasFocus()) {
        p.setPen(FocusRing::pen(scheme()));
        p.setBrush(Qt::NoBrush);
        // Half the pen's width, so the ring's path is a circle 20 across and its outer edge meets
        // the 22-point bounds.
        const double inset = FocusRing::width / 2;
        p.drawEllipse(bounds.adjusted(inset, inset, -inset, -inset));
    }
}
