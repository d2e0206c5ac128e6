/*
 * Turns a tile's state into a picture in two steps: look() and badgeLook() compute sizes, colours
 * and opacities from plain values, and paint() draws them as plate, glyph, badge and title.
 * setHovering() and setActive() only start animations; each change of an amount calls the owner's
 * callback, and the owner passes the current amounts back in through Inputs. Shapes and texts can
 * be painted in separate calls, which line up because both derive the same look from the same
 * inputs.
 */
#include "Modules/ModuleTile.h"
#include "Modules/ModuleTexts.h"

#include "Core/Blur.h"
#include "Core/Gradient.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/ScaleFade.h"
#include "Core/Theme.h"
#include "Platform/Symbols.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPlateRadius = 12;
constexpr double kShadowRadius = 10;

double titleHeight()
{
    // Measured once and rounded up; labelSize() and paint() share it, so the title's room and its
    // rect agree.
    static const double h = std::ceil(QFontMetricsF(Theme::Font::captionMedium()).height());
    return h;
}

// The plate's glow, blurred once per size, colour and pixel ratio: hover animations repaint every frame.
const Blur::Result& plateShadow(const QSizeF& box, const QColor& color, qreal dpr)
{
    // The reference returned points into this hash, and a later insert may move its entries, so
    // use it before calling again.
    static QHash<QString, Blur::Result> cache;
    const QString key = QStringLiteral("%1x%2:%3@%4").arg(box.width()).arg(box.height()).arg(color.rgba()).arg(dpr);
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Blurred at the origin, which keeps the position out of the key; paintPlate() moves the
        // image to the box.
        const QRectF at(QPointF(0, 0), box);
        it = cache.insert(key, Blur::blurred(at, Blur::sigmaForRadius(kShadowRadius), dpr, [&](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(RoundedRect::continuous(at, kPlateRadius), color);
        }));
    }
    return *it;
}

} // namespace

ModuleTile::ModuleTile(VarekModule module, std::function<void()> changed) : module_(module)
{
    // Copied here and moved on the next line: the other way round, hover_ would get an emptied
    // callback.
    hover_.setOnChange(changed);
    activeAmount_.setOnChange(std::move(changed));
}

void ModuleTile::setHovering(bool hovering)
{
    // The strip calls this for each tile on every pointer move, so an unchanged state must not
    // restart the animation.
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    hover_.animateTo(hovering ? 1 : 0, Motion::snap());
}

void ModuleTile::setActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    activeAmount_.animateTo(active ? 1 : 0, Motion::snap());
}

QSizeF ModuleTile::glyphBox(double openness)
{
    // The box jumps at the threshold and does not grow with openness: 0.5 gives 18 × 14, 0.51
    // gives 78 × 42.
    return isOpenForm(openness) ? QSizeF(78, 42) : QSizeF(18, 14);
}

QSizeF ModuleTile::labelSize(double openness)
{
    if (!isOpenForm(openness))
        return {22, glyphBox(openness).height()};
    return {82, glyphBox(openness).height() + openness * 7 + titleHeight()};
}

QList<QColor> ModuleTile::activeFillColors(NotchTheme theme, ColorScheme scheme)
{
    QList<QColor> colors = theme.colors(scheme);
    const double b = scheme == ColorScheme::dark ? 0.62 : 0.4;
    const qsizetype n = colors.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Three dark colours get 0.62, 0.4495 and 0.279 of opacity. A single colour takes no fall,
        // which also avoids dividing by zero.
        const double fall = n < 2 ? 0.0 : 0.55 * static_cast<double>(i) / static_cast<double>(n - 1);
        colors[i] = withOpacity(colors[i], b * (1 - fall));
    }
    return colors;
}

ModuleTile::Look ModuleTile::look(const Inputs& in)
{
    const bool open = isOpenForm(in.openness);
    // Peek tiles drop both amounts, so a fade still running while the strip closes leaves no trace
    // on the bare glyph.
    const double h = open ? in.hover : 0;
    const double a = open ? in.active : 0;
    const double lit = std::max(h, a);
    const bool dark = in.scheme == ColorScheme::dark;
    Look l;
    l.openForm = open;
    l.box = glyphBox(in.openness);
    l.plateOpacity = std::clamp(in.openness, 0.0, 1.0);
    l.restFill = mix(Palette::restTint().on(in.scheme), Palette::hoverTint().on(in.scheme), h);
    l.activeColors = activeFillColors(in.theme, in.scheme);
    l.activeAmount = a;
    // Hover fills only what the active amount leaves: full hover gives 0.65 on a resting tile,
    // 0.775 at half active and 0.9 when fully active, so the two never add up past 0.9.
    l.themeStrokeOpacity = 0.9 * a + 0.65 * h * (1 - a);
    l.innerBorderOpacity = a;
    l.shadowOpacity = 0.65 * a + 0.35 * h * (1 - a);
    l.glow = in.theme.glow(in.scheme);
    l.glyphSize = in.openness * 8 + 10;
    l.glyph = open ? mix(Palette::tone(Palette::Tone::medium, in.scheme), Palette::tone(Palette::Tone::strong, in.scheme), lit)
                   : Palette::white(in.peekOpacity);
    l.title = mix(Palette::tone(Palette::Tone::faint, in.scheme), Palette::tone(Palette::Tone::strong, in.scheme), lit);
    l.scale = 1 + 0.03 * h;
    if (open)
        l.ring = dark ? QColor::fromRgbF(0.047f, 0.039f, 0.059f) : QColor::fromRgbF(0.976f, 0.973f, 0.984f);
    else
        l.ring = Theme::hardware;
    return l;
}

ModuleTile::BadgeLook ModuleTile::badgeLook(const ModuleBadge& badge, bool openForm, const QRectF& box, const QColor& ring)
{
    BadgeLook b;
    b.ring = ring;
    QSizeF size;
    if (badge.kind() == ModuleBadge::Kind::count) {
        b.capsule = true;
        b.text = ModuleBadge::countText(badge.number());
        b.font = Theme::Font::system(openForm ? 9 : 8, QFont::Bold);
        b.fill = Theme::accentVivid;
        const QFontMetricsF fm(b.font);
        const double pad = openForm ? 3.5 : 2.5;
        const double least = openForm ? 14 : 11;
        // The least size keeps a short number round: in the open form a text 5 wide needs 12 and
        // gets 14, one 10 wide gets 17.
        size = QSizeF(std::max(least, fm.horizontalAdvance(b.text) + 2 * pad), std::max(least, fm.height()));
    } else {
        b.capsule = false;
        b.fill = badge.color();
        const double d = openForm ? 8 : 6;
        size = QSizeF(d, d);
    }
    // Moves the badge over the box's top right corner. An 8-wide dot on an open box at the origin
    // spans 76 to 84 across and −4 to 4 down.
    const QPointF shift = openForm ? QPointF(6, -4) : QPointF(3.5, -2);
    b.rect = QRectF(QPointF(box.right() - size.width() + shift.x(), box.top() + shift.y()), size);
    return b;
}

void ModuleTile::paint(QPainter& p, const QRectF& column, const Inputs& in, const std::optional<ModuleBadge>& badge,
                       qreal dpr, Parts parts) const
{
    const Look l = look(in);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (l.openForm)
        ScaleFade{l.scale, 1}.apply(p, column);

    const QRectF box(column.center().x() - l.box.width() / 2, column.top(), l.box.width(), l.box.height());
    // Depends on openness, not on the form: at 0.3 the small peek box already has a plate at 0.3
    // opacity.
    if ((parts & shapes) && l.plateOpacity > 0)
        paintPlate(p, box, in, l, dpr);
    if (parts & shapes)
        Symbols::draw(p, box.center(), ModuleTexts::symbol(module_), l.glyphSize, QFont::Medium, l.glyph);
    // After plate and glyph, so the badge lies on top of both.
    if (badge)
        paintBadge(p, badgeLook(*badge, l.openForm, box, l.ring), parts);

    if ((parts & texts) && l.openForm) {
        // 20 wider than the column on either side, so a long title stays centred and may run past
        // its tile.
        const QRectF title(column.left() - 20, box.bottom() + in.openness * 7, column.width() + 40, titleHeight());
        p.setFont(Theme::Font::captionMedium());
        p.setPen(l.title);
        p.drawText(title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, ModuleTexts::shortTitle(module_));
    }
    p.restore();
}

void ModuleTile::paintPlate(QPainter& p, const QRectF& box, const Inputs& in, const Look& l, qreal dpr)
{
    p.save();
    p.setOpacity(p.opacity() * l.plateOpacity);
    if (l.shadowOpacity > 0) {
        // A shadow follows the alpha of what casts it: the translucent plate casts a faint one.
        double activeAlpha = 0;
        // The mean alpha of the gradient. With no colours the loop does not run, so nothing is
        // divided by zero.
        for (const QColor& c : l.activeColors)
            activeAlpha += c.alphaF() / static_cast<double>(l.activeColors.size());
        const double casting = l.restFill.alphaF() * (1 - l.activeAmount) + activeAlpha * l.activeAmount;
        const Blur::Result& glow = plateShadow(l.box, l.glow, dpr);
        p.save();
        p.setOpacity(p.opacity() * l.shadowOpacity * casting);
        p.drawImage(glow.rect.translated(box.topLeft()), glow.image);
        p.restore();
    }
    const QPainterPath plate = RoundedRect::continuous(box, kPlateRadius);
    // The resting tint fades out as the gradient below fades in; at full activity it is skipped.
    if (l.activeAmount < 1)
        p.fillPath(plate, withOpacity(l.restFill, 1 - l.activeAmount));
    // Each layer at its own opacity over the plate's.
    const auto layer = [&p](double opacity, const std::function<void()>& draw) {
        // A layer without opacity returns before its gradient is built.
        if (opacity <= 0)
            return;
        p.save();
        p.setOpacity(p.opacity() * opacity);
        draw();
        p.restore();
    };
    const auto diagonal = [&box](const QList<QColor>& colors) {
        return LinearGradient::evenlySpaced(colors, LinearGradient::topLeading, LinearGradient::bottomTrailing).in(box);
    };
    layer(l.activeAmount, [&] { p.fillPath(plate, diagonal(l.activeColors)); });
    layer(l.themeStrokeOpacity,
          [&] { p.strokePath(plate, QPen(QBrush(diagonal(in.theme.colors(in.scheme))), 1)); });
    layer(l.innerBorderOpacity, [&] {
        const QLinearGradient g = LinearGradient::evenlySpaced({Palette::white(0.3), Palette::white(0.08)},
                                                               LinearGradient::top, LinearGradient::bottom).in(box);
        // Half a unit inside the edge, so the 1-wide line stays within the plate while the theme
        // stroke straddles its outline.
        p.strokePath(RoundedRect::continuousInset(box, kPlateRadius, 0.5), QPen(QBrush(g), 1));
    });
    p.restore();
}

void ModuleTile::paintBadge(QPainter& p, const BadgeLook& b, Parts parts)
{
    if (parts & shapes) {
        const auto shape = [&b](double inset) {
            const QRectF r = b.rect.adjusted(inset, inset, -inset, -inset);
            if (b.capsule)
                return RoundedRect::capsule(r);
            QPainterPath c;
            c.addEllipse(r);
            return c;
        };
        p.fillPath(shape(0), b.fill);
        // The inset of 0.5 keeps the ring inside the badge's rect, over the outermost unit of its
        // fill.
        p.strokePath(shape(0.5), QPen(b.ring, 1));
    }
    // Dots carry no text, so they add nothing to a texts pass.
    if ((parts & texts) && !b.text.isEmpty()) {
        p.setFont(b.font);
        p.setPen(Qt::white);
        p.drawText(b.rect, Qt::AlignCenter, b.text);
    }
}
