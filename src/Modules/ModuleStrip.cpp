/*
 * Lays out and paints a centred row of tiles that it owns, and routes the pointer to them.
 * Openness sets the sizes from which rowRect() and tileRect() derive each column, and tileAt()
 * finds nothing in the peek form, which is what shuts off hover and clicks there. Setters store a
 * value and ask for a repaint; paintEvent() then gathers each tile's inputs and badge and either
 * paints directly or reuses a kept picture. The subscriptions to preferences and badge sources are
 * made lazily, on a first read or paint, not in the constructor.
 */
#include "Modules/ModuleStrip.h"

#include "Core/KitAccessibility.h"
#include "Modules/ModuleTexts.h"

#include "Core/EffectiveScheme.h"
#include "Core/FocusRing.h"
#include "Core/RoundedRect.h"
#include "Modules/ModuleContext.h"
#include "Modules/ModuleDescriptor.h"
#include "Core/KitPreferences.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

ModuleStrip::ModuleStrip(QWidget* parent) : QWidget(parent), badge_([this](VarekModule m) { return liveBadge(m); })
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, moves would arrive only while a button is held, and hover would not follow
    // the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

ModuleStrip::~ModuleStrip() = default;

std::optional<ModuleBadge> ModuleStrip::liveBadge(VarekModule module) const
{
    const ModuleDescriptor& d = ModuleDescriptor::of(module);
    return context_ && d.badge ? d.badge(*context_) : std::nullopt;
}

void ModuleStrip::setContext(ModuleContext* context)
{
    context_ = context;
    update();
}

void ModuleStrip::watchLiveBadges()
{
    if (watchingBadges_)
        return;
    if (!context_)
        return;
    // Set only once a context is there: a strip painted before setContext() tries again at its
    // next paint, and later paints do not subscribe twice.
    watchingBadges_ = true;
    for (const ModuleDescriptor* d : ModuleDescriptor::all())
        if (d->watchBadge)
            d->watchBadge(*context_, this, [this] { update(); });
}

void ModuleStrip::setModules(const VarekModuleList& modules)
{
    if (modules == modules_ && tiles_.size() == static_cast<size_t>(modules.size()))
        return;
    modules_ = modules;
    // Rebuilt tiles start without hover, whatever the tile at their place showed before.
    tiles_.clear();
    // A press is kept as an index, which could name another tile or none at all in the new list.
    pressed_.reset();
    for (VarekModule m : modules_)
        tiles_.push_back(std::make_unique<ModuleTile>(m, [this] { update(); }));
    // New tiles start inactive. The active one is marked without animation, so a rebuild does not
    // fade it in again.
    for (const auto& t : tiles_)
        Motion::withoutAnimation([&] { t->setActive(active_ && *active_ == t->module()); });
    updateGeometry();
    update();
}

void ModuleStrip::setOpenness(double openness)
{
    if (openness == openness_)
        return;
    const bool wasOpen = ModuleTile::isOpenForm(openness_);
    openness_ = openness;
    // Only the step from open to peek, say 0.6 to 0.5, clears the pointer state: no pointer event
    // need follow to end a hover or press begun on a full tile.
    if (wasOpen && !ModuleTile::isOpenForm(openness_)) {
        pressed_.reset();
        for (const auto& t : tiles_)
            t->setHovering(false);
    }
    updateGeometry();
    update();
}

void ModuleStrip::setPeekOpacity(double opacity)
{
    if (opacity == peekOpacity_)
        return;
    peekOpacity_ = opacity;
    update();
}

void ModuleStrip::setActive(std::optional<VarekModule> module)
{
    if (module == active_)
        return;
    const std::optional<VarekModule> was = std::exchange(active_, module);
    applyActive();
    // Only the tile that lost the mark and the one that gained it are announced; an empty optional
    // equals no module.
    for (int i = 0; i < tileCount(); ++i)
        if (tile(i).module() == was || tile(i).module() == module)
            KitAccessibility::notifyPart(this, i, QAccessible::StateChanged);
}

void ModuleStrip::applyActive()
{
    for (const auto& t : tiles_)
        t->setActive(active_ && *active_ == t->module());
    update();
}

void ModuleStrip::setBadgeProvider(BadgeProvider provider)
{
    // Read before the next line moves the provider away. An empty provider brings the strip's own
    // badges back.
    liveBadges_ = !provider;
    badge_ = provider ? std::move(provider) : BadgeProvider([this](VarekModule m) { return liveBadge(m); });
    update();
}

void ModuleStrip::setSettings(KitPreferences* settings)
{
    // While watching_ is set, settings() returns the old store without connecting again, so this
    // must run before settings_ changes.
    if (watching_)
        disconnect(&this->settings(), &KitPreferences::notchThemeChanged, this, nullptr);
    settings_ = settings;
    watching_ = false;
    update();
}

KitPreferences& ModuleStrip::settings() const
{
    KitPreferences& store = settings_ ? *settings_ : KitPreferences::shared();
    // The first read connects. setSettings() clears the flag, so the next read connects to the new
    // store.
    if (!watching_) {
        watching_ = true;
        auto* self = const_cast<ModuleStrip*>(this);
        connect(&store, &KitPreferences::notchThemeChanged, self, [self] { self->update(); });
    }
    return store;
}

QSizeF ModuleStrip::rowSize(int count, double openness)
{
    if (count <= 0)
        return {0, 0};
    const QSizeF tile = ModuleTile::labelSize(openness);
    // One gap fewer than tiles: three tiles take 3 × 82 + 2 × 10 = 266 at openness 1 and 3 × 22 +
    // 2 × 6 = 78 at openness 0.
    return {count * tile.width() + (count - 1) * ModuleTile::spacing(openness), tile.height()};
}

QRectF ModuleStrip::rowRect() const
{
    const QSizeF row = rowSize(tileCount(), openness_);
    const QRectF area = contentsRect();
    return {area.center().x() - row.width() / 2, area.center().y() - row.height() / 2, row.width(), row.height()};
}

QRectF ModuleStrip::tileRect(int index) const
{
    const QRectF row = rowRect();
    const QSizeF tile = ModuleTile::labelSize(openness_);
    const double x = row.left() + index * (tile.width() + ModuleTile::spacing(openness_));
    return {x, row.center().y() - tile.height() / 2, tile.width(), tile.height()};
}

std::optional<int> ModuleStrip::tileAt(const QPointF& pos) const
{
    if (!ModuleTile::isOpenForm(openness_))
        return std::nullopt;
    for (int i = 0; i < tileCount(); ++i)
        if (tileRect(i).contains(pos))
            return i;
    return std::nullopt;
}

ModuleTile::Inputs ModuleStrip::inputs(const ModuleTile& tile) const
{
    return {EffectiveScheme::of(this), settings().notchTheme(), openness_, peekOpacity_, tile.hoverAmount(),
            tile.activeAmount()};
}

QSize ModuleStrip::sizeHint() const
{
    const QSizeF row = rowSize(tileCount(), openness_);
    const QMargins m = contentsMargins();
    // Rounded up so that a fractional row is not cut, as at openness 0.75, where the gap above the
    // title is 5.25.
    return {static_cast<int>(std::ceil(row.width())) + m.left() + m.right(),
            static_cast<int>(std::ceil(row.height())) + m.top() + m.bottom()};
}

bool ModuleStrip::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Tests tileRect() itself, because tileAt() finds nothing in the peek form, where the
        // glyphs still have tips.
        for (int i = 0; i < tileCount(); ++i) {
            if (!tileRect(i).contains(help->pos()))
                continue;
            const VarekModule m = tile(i).module();
            // Full tiles say what the tool does; peek glyphs only name it.
            QToolTip::showText(help->globalPos(), ModuleTile::isOpenForm(openness_) ? ModuleTexts::summary(m) : ModuleTexts::title(m), this,
                               tileRect(i).toAlignedRect());
            return true;
        }
        QToolTip::hideText();
        // Ignored, so that Qt can ask the parent for a tip where no tile lies.
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void ModuleStrip::paintEvent(QPaintEvent*)
{
    // The services behind the badges exist once something reads them: the first picture does.
    if (liveBadges_ && tileCount() > 0)
        watchLiveBadges();
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    tilePictures_.resize(tiles_.size());
    for (int i = 0; i < tileCount(); ++i) {
        const ModuleTile& t = tile(i);
        const QRectF column = tileRect(i);
        const ModuleTile::Inputs in = inputs(t);
        const std::optional<ModuleBadge> badge = badge_(t.module());
        if (!ModuleTile::isOpenForm(openness_)) { // bare glyphs whose opacity moves: nothing worth keeping
            t.paint(p, column, in, badge, dpr);
            continue;
        }
        // The picture reaches past the column by the overhang; otherwise the glow and the badge
        // would be cut at its edge.
        const double m = ModuleTile::kOverhang;
        tilePictures_[static_cast<size_t>(i)].paint(p, column.adjusted(-m, -m, m, m),
                                                    TileKey{t.module(), in, badge, column.size(), dpr},
                                                    [&](QPainter& q) { t.paint(q, column, in, badge, dpr, ModuleTile::shapes); });
        t.paint(p, column, in, badge, dpr, ModuleTile::texts);
        // Reached in the open form only, since the peek branch has already gone on to the next
        // tile.
        if (keyboardTile_ == i) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(FocusRing::pen(in.scheme));
            p.drawPath(RoundedRect::continuousInset(column.adjusted(-3, -3, 3, 3), 12, FocusRing::width / 2));
            p.restore();
        }
    }
}

void ModuleStrip::setKeyboardTile(std::optional<int> index)
{
    if (index && (*index < 0 || *index >= tileCount()))
        index.reset();
    if (index == keyboardTile_)
        return;
    keyboardTile_ = index;
    update();
}

void ModuleStrip::hoverAt(std::optional<QPointF> pos)
{
    const std::optional<int> under = pos ? tileAt(*pos) : std::nullopt;
    // An empty `under` equals no index, so leaving the tiles ends every hover.
    for (int i = 0; i < tileCount(); ++i)
        tiles_[static_cast<size_t>(i)]->setHovering(under == i);
}

void ModuleStrip::mouseMoveEvent(QMouseEvent* event)
{
    hoverAt(event->position());
    if (!tileAt(event->position()))
        event->ignore();
}

void ModuleStrip::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hoverAt(std::nullopt);
}

void ModuleStrip::mousePressEvent(QMouseEvent* event)
{
    // Another button, a gap or the peek form leaves this empty, and the ignored press goes on to
    // the parent.
    pressed_ = event->button() == Qt::LeftButton ? tileAt(event->position()) : std::nullopt;
    if (!pressed_)
        event->ignore();
}

void ModuleStrip::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared first, so a press yields at most one selection. Pressing tile 1 and releasing over
    // tile 2 selects nothing.
    const std::optional<int> pressed = std::exchange(pressed_, std::nullopt);
    if (!pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (tileAt(event->position()) == pressed)
        Q_EMIT selected(tile(*pressed).module());
}
