/*
 * Shows the shelf as a scrolling grid of tiles and turns clicks, drags and drops into calls on the
 * shelf service. Changes come back as signals: itemsChanged leads to rebuild(), which lays out the
 * content and lets placeTiles() keep tiles for the rows near the view, while thumbnail, presence
 * and playback signals go to the existing tiles. Tiles hold little state and ask the view's
 * services when they paint. During a drag, rebuild() and placeTiles() just set rebuildPending_,
 * and setDragging(false) catches up, because the dragged tile has to survive.
 */
#include "Modules/Assets/AssetsModuleView.h"

#include "Core/KitAccessibility.h"
#include "Core/DropWell.h"
#include "Core/EdgeFade.h"
#include "Core/EffectiveScheme.h"
#include "Core/EmptyStateView.h"
#include "Core/GlyphButton.h"
#include "Core/Motion.h"
#include "Core/Gradient.h"
#include "Core/Palette.h"
#include "Core/PlayBadge.h"
#include "Core/RoundedRect.h"
#include "Core/Theme.h"
#include "Core/GlassScroll.h"
#include "Modules/DropOutline.h"
#include "Modules/EntryMenu.h"
#include "Modules/FileDropTarget.h"
#include "Modules/Assets/AssetShelfService.h"
#include "Modules/ModuleChrome.h"
#include "Platform/Symbols.h"
#include "Platform/Workspace.h"
#include "Services/AudioPreviewService.h"
#include "Services/PanelControl.h"
#include "Services/SettingsStore.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

// Cutting in the middle keeps both the start of a file name and its extension readable.
QString elidedMiddle(const QString& text, const QFont& font, double width)
{
    return QFontMetricsF(font).elidedText(text, Qt::ElideMiddle, width);
}

// The remove badge: a white "xmark" on a dark disc, growing in from 0.6 as it appears.
class RemoveBadge final : public QAbstractButton {
public:
    static constexpr double kSize = 15;

    explicit RemoveBadge(QWidget* parent) : QAbstractButton(parent)
    {
        setToolTip(QStringLiteral("Remove from shelf"));
        setCursor(Qt::PointingHandCursor);
        // The badge stays in place while faded out, so below half strength it lets the mouse
        // through to the tile; otherwise an unseen button would take clicks.
        shown_.setOnChange([this] {
            setAttribute(Qt::WA_TransparentForMouseEvents, shown_.value() < 0.5);
            update();
        });
        // The callback above runs on a change of value, so the hidden starting state is set by
        // hand.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    // Takes the animation in force at the call, so it is meant to be called inside
    // Motion::withAnimation(), as AssetTile::refresh() does.
    void setShown(bool shown) { shown_.animateTo(shown ? 1 : 0, Motion::currentAnimation()); }
    bool isShown() const { return shown_.value() > 0.5; }
    QSize sizeHint() const override { return {int(kSize), int(kSize)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double s = shown_.value();
        if (s <= 0.001)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(s);
        // Moving the centre to the origin and back makes the disc grow from its middle. At s = 0.5
        // it is drawn at 0.8 of its size and half opacity.
        const QPointF c = QRectF(rect()).center();
        p.translate(c);
        p.scale(0.6 + 0.4 * s, 0.6 + 0.4 * s);
        p.translate(-c);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::black(0.62));
        p.drawEllipse(QRectF(rect()));
        Symbols::draw(p, c, u"xmark", 7.5, QFont::Bold, Qt::white);
    }

private:
    Animated<double> shown_{0};
};

// The header's count, in the faint tone of the scheme it is drawn in.
class CountLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The colour is looked up at each paint, so the label follows a change of scheme without being
    // told.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(Palette::tone(Palette::Tone::faint, EffectiveScheme::of(this)));
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

// ---- AssetTile ----

QList<AssetTile::MenuEntry> AssetTile::menuEntries(bool isAudio, bool isPlaying)
{
    using A = MenuEntry::Action;
    QList<MenuEntry> entries;
    // Playback comes first and just for audio; the remaining entries are the same for each kind of
    // item.
    if (isAudio)
        entries.append({A::togglePlayback, isPlaying ? QStringLiteral("Stop") : QStringLiteral("Play")});
    entries.append({A::open, QStringLiteral("Open")});
    entries.append({A::reveal, QStringLiteral("Show in File Manager")});
    entries.append({A::separator, QString()});
    entries.append({A::remove, QStringLiteral("Remove from Shelf"), true});
    return entries;
}

// A file known to be gone yields empty data, so the drag carries no path that leads nowhere. The
// caller owns the result until it passes it on, as startDrag() does to QDrag.
QMimeData* AssetTile::dragData(const QString& path, bool gone)
{
    auto* data = new QMimeData;
    if (gone)
        return data;
    const QUrl url = QUrl::fromLocalFile(path);
    data->setUrls({url});
    // File managers of the GNOME family read this form; "copy" keeps the staged file where it is.
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
    return data;
}

// `view` is kept by reference and has to outlive the tile. Whether the path is a folder may not be
// known yet, so isAudio_ is a first answer that presenceChanged() corrects.
AssetTile::AssetTile(const ShelfItem& item, AssetsModuleView& view, QWidget* parent)
    : QWidget(parent), item_(item), view_(view),
      isAudio_(item.isAudio(view.shelf().presence().isFolder(item.path)))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setToolTip(item_.path);
    setFixedSize(int(kWidth), int(kHeight));
    scale_.setOnChange([this] { update(); });
    hover_.setOnChange([this] { update(); });
    playing_.setOnChange([this] { update(); });
    // Set without animation: a tile scrolled into view while its file plays appears with the ring
    // already there.
    playing_.jumpTo(isPlaying() ? 1 : 0);

    auto* remove = new RemoveBadge(this);
    remove_ = remove;
    const QRectF plate = plateRect();
    // The badge sits over the plate's top right corner, reaching 5 beyond its right edge and 5
    // above its top.
    remove->setGeometry(QRectF(plate.right() - RemoveBadge::kSize + 5, plate.top() - 5, RemoveBadge::kSize,
                               RemoveBadge::kSize)
                            .toRect());
    connect(remove, &QAbstractButton::clicked, this, [this] {
        // The tile goes with the item; the view deletes it later, after this click has returned.
        const ShelfItem item = item_;
        AssetShelfService& shelf = view_.shelf();
        Motion::withAnimation(Motion::quick(), [&] { shelf.remove(item); });
    });

    if (isAudio_)
        makeBadge();
}

// Called at construction and again when a path turns out to be audio after all. The callback reads
// item_ at the click, so it follows setItem().
void AssetTile::makeBadge()
{
    const QRectF plate = plateRect();
    badge_ = new PlayBadge(isPlaying(), showsPlayback(), 24, [this] {
        view_.preview().toggle(QUrl::fromLocalFile(item_.path));
    }, this);
    const double d = badge_->diameter();
    badge_->setGeometry(QRectF(plate.center().x() - d / 2, plate.center().y() - d / 2, d, d).toRect());
    // Lets eventFilter() learn when the pointer enters or leaves the badge.
    badge_->installEventFilter(this);
}

// Runs when the presence service has news of this path. The icon is fetched anew, since it depends
// on whether the path is a folder, and the play badge is made or dropped to match.
void AssetTile::presenceChanged()
{
    iconLoaded_ = false;
    const bool audio = item_.isAudio(view_.shelf().presence().isFolder(item_.path));
    if (audio != isAudio_) {
        isAudio_ = audio;
        if (audio) {
            makeBadge();
            // A child created after its parent has been shown stays hidden until it is shown
            // itself.
            badge_->show();
        } else if (badge_) {
            badge_->hide();
            // Deleted later, in case one of its own events is still being handled; the null
            // pointer makes refresh() pass over it from now on.
            badge_->deleteLater();
            badge_ = nullptr;
        }
    }
    update();
}

void AssetTile::setItem(const ShelfItem& item)
{
    if (item == item_)
        return;
    // The cached icon belongs to the path, so a change in other fields keeps it.
    if (item.path != item_.path)
        iconLoaded_ = false;
    item_ = item;
    setToolTip(item_.path);
    update();
}

QAbstractButton* AssetTile::removeBadge() const
{
    return remove_;
}

bool AssetTile::isPlaying() const
{
    const auto& playing = view_.preview().playingPath();
    // The path takes the same trip through a URL as the one handed to toggle(), so both sides are
    // compared in the same form.
    return playing && *playing == QUrl::fromLocalFile(item_.path).toLocalFile();
}

bool AssetTile::showsPlayback() const
{
    // The file being played keeps its badge without the pointer, so that it can be stopped and
    // found.
    return hovering_ || hoveringBadge_ || isPlaying();
}

QRectF AssetTile::plateRect() const
{
    return QRectF((kWidth - kPlate) / 2, kTopRoom, kPlate, kPlate);
}

// Brings the animated values and both badges in line with the hover flags and the player. It is
// called after a hover flag changes and when the playing path changes, and may be repeated freely
// because it sets targets, not steps.
void AssetTile::refresh()
{
    Motion::withAnimation(Motion::snap(), [&] {
        const bool playing = isPlaying();
        // Either hover raises the tile, while the name's tint and the remove badge follow the
        // tile's own flag alone.
        scale_.animateTo(hovering_ || hoveringBadge_ ? 1.04 : 1.0, Motion::currentAnimation());
        hover_.animateTo(hovering_ ? 1 : 0, Motion::currentAnimation());
        playing_.animateTo(playing ? 1 : 0, Motion::currentAnimation());
        if (badge_) {
            badge_->setPlaying(playing);
            badge_->setBadgeVisible(showsPlayback());
        }
        // The constructor stored a RemoveBadge here, which makes the static cast valid.
        static_cast<RemoveBadge*>(remove_)->setShown(hovering_);
    });
    update();
}

void AssetTile::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    refresh();
    QWidget::enterEvent(event);
}

void AssetTile::leaveEvent(QEvent* event)
{
    hovering_ = false;
    // Cleared together with the tile's own flag, so that a missed leave of the badge cannot keep
    // the tile raised.
    hoveringBadge_ = false;
    refresh();
    QWidget::leaveEvent(event);
}

bool AssetTile::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == badge_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        // The event is only observed; it is passed on below, so the badge still handles its own
        // hover.
        hoveringBadge_ = event->type() == QEvent::Enter;
        refresh();
    }
    return QWidget::eventFilter(watched, event);
}

// Draws the thumbnail if there is one, else the file's icon. A missing thumbnail is asked for
// here, which makes painting the trigger for loading; the service ignores repeated requests, and
// thumbnailsChanged brings the repaint when the image arrives.
void AssetTile::drawPreview(QPainter& p, const QRectF& plate, double size) const
{
    const QImage thumbnail = view_.shelf().thumbnail(item_.id);
    if (thumbnail.isNull())
        view_.shelf().requestThumbnail(item_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!thumbnail.isNull()) {
        const QRectF room(plate.center().x() - size / 2, plate.center().y() - size / 2, size, size);
        // Fitted by the longer side and centred: a 120 x 90 thumbnail in a room of 54 is drawn at
        // 54 x 40.5. A smaller one is enlarged to fill the same room.
        const QSizeF fitted = QSizeF(thumbnail.size()).scaled(room.size(), Qt::KeepAspectRatio);
        const QRectF target(room.center().x() - fitted.width() / 2, room.center().y() - fitted.height() / 2,
                            fitted.width(), fitted.height());
        // The rounded clip must not outlive the image, or it would also cut the ring that
        // paintEvent() draws next.
        p.save();
        p.setClipPath(RoundedRect::continuous(target, 7));
        p.drawImage(target, thumbnail);
        p.restore();
        return;
    }
    // Keeps the icon's share of the room the same in both uses: 34 in the tile's 54, and about 35
    // in the drag picture's 56.
    const double iconSize = size * 34.0 / 54.0;
    // Asked once per tile: the look-up reads the file system, and a scrolling grid paints often.
    if (!iconLoaded_) {
        icon_ = view_.workspace().icon(item_.path, view_.shelf().presence().isFolder(item_.path));
        iconLoaded_ = true;
    }
    const QIcon& icon = icon_;
    if (icon.isNull())
        return;
    // Asking with the device's ratio gets a pixmap with enough pixels for a high-density screen.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = icon.pixmap(QSize(int(iconSize), int(iconSize)), dpr);
    // The pixmap may come back smaller than requested, so it is measured in logical units and
    // fitted again.
    const QSizeF fitted = QSizeF(pixmap.deviceIndependentSize()).scaled(QSizeF(iconSize, iconSize), Qt::KeepAspectRatio);
    p.drawPixmap(QRectF(plate.center().x() - fitted.width() / 2, plate.center().y() - fitted.height() / 2,
                        fitted.width(), fitted.height()),
                 pixmap, QRectF(pixmap.rect()));
}

void AssetTile::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = EffectiveScheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = plateRect();

    // The scale applies around the plate's centre and ends at the restore, so the plate, picture
    // and ring grow on hover while the name below stays still.
    p.save();
    const QPointF c = plate.center();
    p.translate(c);
    p.scale(scale_.value(), scale_.value());
    p.translate(-c);
    p.fillPath(RoundedRect::continuous(plate, 10), Palette::restTint().on(scheme));
    drawPreview(p, plate, 54);
    // The ring fades with playing_, and its gradient is not built while it is invisible.
    if (playing_.value() > 0.001) {
        const QList<QColor> colors = view_.settings().notchTheme().colors(scheme);
        const QLinearGradient g =
            LinearGradient::evenlySpaced(colors, LinearGradient::topLeading, LinearGradient::bottomTrailing).in(plate);
        p.setOpacity(playing_.value());
        p.setPen(QPen(QBrush(g), 1.5));
        p.setBrush(Qt::NoBrush);
        // The inset is half the pen's width of 1.5, so the whole stroke falls inside the plate's
        // edge.
        p.drawPath(RoundedRect::continuousInset(plate, 10, 0.75));
        p.setOpacity(1);
    }
    p.restore();

    const QFont font = Theme::Font::micro();
    const double h = hover_.value();
    const QColor rest = Palette::tone(Palette::Tone::medium, scheme);
    const QColor strong = Palette::tone(Palette::Tone::strong, scheme);
    // The name's colour moves with the hover animation instead of jumping.
    const QColor name = mix(rest, strong, h);
    p.setFont(font);
    p.setPen(name);
    const QRectF nameRect((kWidth - 80) / 2, plate.bottom() + 6, 80, QFontMetricsF(font).height());
    // Just the file name is drawn, cut to fit; the tool tip has the full path.
    p.drawText(nameRect, Qt::AlignHCenter | Qt::AlignVCenter,
               elidedMiddle(QFileInfo(item_.path).fileName(), font, nameRect.width()));
}

QPixmap AssetTile::dragPixmap() const
{
    const qreal dpr = devicePixelRatioF();
    // Sized in device pixels: at a ratio of 2 this is 112 x 112, which the next line makes count
    // as 56 x 56 for the painter.
    QPixmap pixmap(QSize(56, 56) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    // A new pixmap's contents are undefined, and the picture does not cover all of it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawPreview(p, QRectF(0, 0, 56, 56), 56);
    return pixmap;
}

void AssetTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        // The drag distance is measured from here.
        pressPos_ = event->position().toPoint();
        // Looked at again now, so that a drag starting from here knows whether the file is still there.
        view_.shelf().presence().refresh({item_.path});
    }
    QWidget::mousePressEvent(event);
}

void AssetTile::mouseMoveEvent(QMouseEvent* event)
{
    // The button state is tested as well as pressed_, because the flag can still be set after a
    // release. With Qt's default distance of 10, a move of 6 across and 4 down is enough to start.
    if (pressed_ && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared first: the drag swallows the release, and a leftover flag would let later
        // movement start a second drag.
        pressed_ = false;
        startDrag();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

QMimeData* AssetTile::dragContents() const
{
    // Uses what is known at this moment; the refresh made on the press may have updated it.
    return dragData(item_.path, view_.shelf().presence().isGone(item_.path));
}

// exec() runs an event loop of its own until the drop, during which the tile or the whole view can
// be destroyed. Both are therefore watched by QPointers, and members are touched after it only
// once these have been checked.
void AssetTile::startDrag()
{
    QPointer<AssetTile> guard(this);
    QPointer<AssetsModuleView> view(&view_);
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data.
    drag->setMimeData(dragContents());
    drag->setPixmap(dragPixmap());
    // The middle of the 56 x 56 picture sits under the pointer.
    drag->setHotSpot(QPoint(28, 28));
    // Must come before exec(), so that a shelf change during the drag is put off instead of
    // deleting this tile.
    view_.setDragging(true);
    drag->exec(kDragActions, Qt::CopyAction);
    if (view)
        view->setDragging(false);
    if (guard) {
        // Enter and leave events can go missing during a drag, so the hover is worked out from
        // where the pointer is now.
        hovering_ = rect().contains(mapFromGlobal(QCursor::pos()));
        refresh();
    }
}

void AssetTile::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        view_.shelf().open(item_);
    // Qt sends this event in place of the second press; without the reset, moving before the
    // release could begin a drag.
    pressed_ = false;
}

void AssetTile::perform(MenuEntry::Action action)
{
    using A = MenuEntry::Action;
    AssetShelfService& shelf = view_.shelf();
    // A copy, because removing the item rebuilds the grid and replaces the list while the call is
    // still running.
    const ShelfItem item = item_;
    switch (action) {
    case A::togglePlayback:
        view_.preview().toggle(QUrl::fromLocalFile(item.path));
        break;
    case A::open:
        shelf.open(item);
        break;
    case A::reveal:
        shelf.reveal(item);
        break;
    case A::remove:
        Motion::withAnimation(Motion::quick(), [&] { shelf.remove(item); });
        break;
    // Present in the list for drawing, with nothing to carry out.
    case A::separator:
        break;
    }
}

void AssetTile::contextMenuEvent(QContextMenuEvent* event)
{
    // The tile can disappear while the menu is open, for instance when its file is found to be
    // gone.
    QPointer<AssetTile> guard(this);
    // The choice runs after the menu has closed, so nothing it does can pull the menu from under us.
    const auto chosen = chooseEntry(menuEntries(isAudio_, isPlaying()), event->globalPos());
    if (guard && chosen)
        perform(*chosen);
}

// ---- AssetsModuleView ----

AssetsModuleView::AssetsModuleView(std::function<void()> onBack, const Services& services, QWidget* parent)
    : QWidget(parent), services_(services)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Adding inside withAnimation() lets what the resulting signal sets off pick up that
    // animation.
    dropTarget_ = new FileDropTarget(this, [this](const QList<QUrl>& urls) {
        AssetShelfService& shelf = services_.shelf;
        Motion::withAnimation(Motion::quick(), [&] { shelf.add(urls); });
        return true;
    });
    chrome_ = new ModuleChrome(VarekModule::assets, std::move(onBack), services_.settings, this);
    content_ = new QWidget;
    content_->setAttribute(Qt::WA_TranslucentBackground);
    // The chrome sizes content_, so its resize events are what tell the view to lay out again.
    content_->installEventFilter(this);

    empty_ = new EmptyStateView(QStringLiteral("tray.and.arrow.down"), QStringLiteral("Drop files here"),
                                QStringLiteral("They stay on the shelf until you remove them"));
    well_ = new DropWell(empty_, content_);

    const GlassScroll glass = makeGlassScroll(content_);
    scroll_ = glass.area;
    grid_ = glass.host;
    // The grid is an ordinary widget, so assistive tools learn from here that it is a list and
    // what it is called.
    KitAccessibility::setRole(grid_, QAccessible::List);
    grid_->setAccessibleName(QStringLiteral("Shelf"));
    outline_ = new DropOutline(DropOutline::Fill::faint, content_);
    dropTarget_->setWell(well_);
    dropTarget_->setOutline(outline_);
    chrome_->setContent(content_);

    actions_ = new QWidget;
    actions_->setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(actions_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    count_ = new CountLabel(actions_);
    // Qt 6.4 cannot ask a font for tabular figures; the count is short enough not to jitter much.
    count_->setFont(Theme::Font::micro());
    clear_ = new GlyphButton(QStringLiteral("trash"), QStringLiteral("Clear shelf"), true, [this] {
        AssetShelfService& shelf = services_.shelf;
        Motion::withAnimation(Motion::quick(), [&] { shelf.clear(); });
    }, actions_);
    clear_->setSettings(&services_.settings);
    row->addWidget(count_, 0, Qt::AlignVCenter);
    row->addWidget(clear_, 0, Qt::AlignVCenter);
    chrome_->setActions(actions_);

    connect(&services_.shelf, &AssetShelfService::itemsChanged, this, &AssetsModuleView::rebuild);
    // A new picture changes no tile's place, so repainting is enough.
    connect(&services_.shelf, &AssetShelfService::thumbnailsChanged, this, [this] {
        for (const auto& t : std::as_const(tiles_))
            if (t)
                t->update();
    });
    connect(&services_.shelf.presence(), &FilePresence::changed, this, [this](const QStringList& paths) {
        // A set keeps each tile's test cheap when many paths are reported at once.
        const QSet<QString> changed(paths.cbegin(), paths.cend());
        for (const auto& t : std::as_const(tiles_))
            if (t && changed.contains(t->item().path))
                t->presenceChanged();
    });
    connect(&services_.preview, &AudioPreviewService::playingPathChanged, this, [this] {
        for (const auto& t : std::as_const(tiles_))
            if (t)
                t->refresh();
    });
    // Scrolling brings other rows into view, and these may not have tiles yet.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &AssetsModuleView::placeTiles);
    // The signals report later changes only, so items already on the shelf are laid out here.
    rebuild();
    // Shown anew: what is known of the staged files is looked at again.
    QStringList paths;
    for (const ShelfItem& item : services_.shelf.items())
        paths.append(item.path);
    services_.shelf.presence().refresh(paths);
}

AssetsModuleView::~AssetsModuleView() = default;

// The height wished for `count` items: a fixed one for the empty state, otherwise rows of 84, the
// gaps between them and a margin of 12 above and below. One row gives 108; three rows come to at
// least 276, so the cap of 230 applies and the rest scrolls.
double AssetsModuleView::shelfHeight(qsizetype count)
{
    if (count <= 0)
        return 158;
    const qsizetype rows = (count + kColumns - 1) / kColumns;
    return std::min(230.0, double(rows) * 84 + 24 + double(rows - 1) * kRowSpacing);
}

// Walks order_ because the hash has no order of its own. The result covers the tiles that exist,
// which are those near the view, not the whole shelf.
QList<AssetTile*> AssetsModuleView::tiles() const
{
    QList<AssetTile*> out;
    for (const QUuid& id : order_)
        if (AssetTile* t = tiles_.value(id))
            out.append(t);
    return out;
}

void AssetsModuleView::setDragging(bool dragging)
{
    // Repeated calls with the same value stop here, which keeps the panel's suppress and release
    // calls paired.
    if (dragging_ == dragging)
        return;
    dragging_ = dragging;
    // The panel stays open under a running drag: closing it would take the dragged tile with it.
    if (PanelControl* panel = services_.panel) {
        if (dragging)
            panel->setSuppressAutoCollapse(true);
        else
            panel->releaseAutoCollapse(0);
    }
    // dragging_ is already false at this point; otherwise rebuild() would put itself off again.
    if (!dragging_ && rebuildPending_)
        rebuild();
}

void AssetsModuleView::rebuild()
{
    // A tile whose drag is running must outlive it: the change is applied when the drag ends.
    if (dragging_) {
        rebuildPending_ = true;
        return;
    }
    rebuildPending_ = false;
    const QList<ShelfItem>& items = services_.shelf.items();
    const bool empty = items.isEmpty();
    // Either the empty state or the scrolling grid is visible, not both.
    well_->setVisible(empty);
    scroll_->setVisible(!empty);
    outline_->setVisible(!empty);
    count_->setText(QString::number(items.size()));
    actions_->setVisible(!empty);
    actions_->adjustSize();
    chrome_->setActions(actions_);
    layoutContent();
    publish();
}

void AssetsModuleView::publish()
{
    // Reported from the item count, not from the widgets, so the wish does not depend on the size
    // the view has now.
    chrome_->reportContentHeight(shelfHeight(services_.shelf.items().size()) + ModuleChrome::kFrameHeight);
}

void AssetsModuleView::layoutContent()
{
    const int w = content_->width();
    const int h = content_->height();
    // Leaves a margin of 14 on each side; the lower bound covers content not yet sized, or
    // narrower than both margins.
    well_->setGeometry(14, 14, std::max(0, w - 28), std::max(0, h - 28));
    scroll_->setGeometry(0, 0, w, h);
    outline_->setGeometry(0, 0, w, h);
    // Tiles and the scroll area would otherwise cover the outline.
    outline_->raise();
    // Comes after the scroll area has its size, because the grid takes its width from it.
    layoutGrid();
}

void AssetsModuleView::layoutGrid()
{
    const qsizetype n = services_.shelf.items().size();
    const qsizetype rows = (n + kColumns - 1) / kColumns;
    // The same sum as in shelfHeight() without the cap. The grid gets the height of all rows,
    // although few have tiles, so the scroll bar spans the whole shelf.
    const double height = rows > 0 ? 12 + double(rows) * 84 + double(rows - 1) * kRowSpacing + 12 : 0;
    grid_->resize(std::max(1, scroll_->width()), int(std::ceil(height)));
    placeTiles();
}

void AssetsModuleView::placeTiles()
{
    // A tile whose drag is running must outlive it: the grid follows when the drag ends.
    if (dragging_) {
        rebuildPending_ = true;
        return;
    }
    // Only the rows in view have tiles, and two more either side: a shelf may hold tens of thousands.
    constexpr qsizetype kSpareRows = 2;
    const QList<ShelfItem>& items = services_.shelf.items();
    const double pitch = 84 + kRowSpacing;
    const int top = scroll_->verticalScrollBar()->value();
    // At least three rows are assumed, so that a viewport without its final height still gets
    // tiles.
    const int seen = std::max(scroll_->viewport()->height(), int(3 * pitch));
    // With row 10's plates at the top edge the division gives 10, so tiles start at row 8. At the
    // very top it gives -1, and the bound brings the result to row 0.
    const qsizetype firstRow = std::max<qsizetype>(0, qsizetype(std::floor((top - 12) / pitch)) - kSpareRows);
    const qsizetype endRow = qsizetype(std::ceil((top + seen) / pitch)) + kSpareRows;
    // Both ends are held to the list, so an empty shelf gives an empty range and the existing
    // tiles are let go below.
    const qsizetype first = std::min(items.size(), firstRow * kColumns);
    const qsizetype end = std::min(items.size(), endRow * kColumns);

    const double gridWidth = kColumns * AssetTile::kWidth + (kColumns - 1) * kColumnSpacing;
    const double left = std::max(14.0, (scroll_->width() - gridWidth) / 2);
    QHash<QUuid, QPointer<AssetTile>> kept;
    order_.clear();
    for (qsizetype i = first; i < end; ++i) {
        const ShelfItem& item = items.at(i);
        // Taking the tile out of tiles_ is what sorts them: after the loop, tiles_ holds just
        // those no longer needed, and `kept` the rest. Reusing a tile preserves its hover,
        // animation and icon.
        QPointer<AssetTile> tile = tiles_.take(item.id);
        if (!tile) {
            tile = new AssetTile(item, *this, grid_);
            tile->show();
        } else {
            tile->setItem(item);
        }
        const double x = left + double(i % kColumns) * (AssetTile::kWidth + kColumnSpacing);
        // The widget starts kTopRoom higher than its plate, so subtracting it puts the plate, not
        // the badge's headroom, on the row's line.
        const double y = 12 + double(i / kColumns) * pitch - AssetTile::kTopRoom;
        tile->move(int(std::lround(x)), int(std::lround(y)));
        kept.insert(item.id, tile);
        order_.append(item.id);
    }
    // Tiles go with deleteLater: the one clicked may be the one whose item went. One that has the focus
    // lets it go first, or hiding it would hand the focus to a tile the scroll area then scrolls to.
    QWidget* focused = QApplication::focusWidget();
    for (const auto& gone : std::as_const(tiles_)) {
        if (gone) {
            if (focused && (focused == gone || gone->isAncestorOf(focused)))
                focused->clearFocus();
            // Hidden at once, as the deletion waits for the event loop and the old tile would stay
            // visible until then.
            gone->hide();
            gone->deleteLater();
        }
    }
    tiles_ = std::move(kept);
}

bool AssetsModuleView::isTargeted() const
{
    return dropTarget_->isTargeted();
}

void AssetsModuleView::resizeEvent(QResizeEvent*)
{
    // Starts the chain of layout: the chrome resizes content_, and eventFilter() answers that with
    // layoutContent().
    chrome_->setGeometry(rect());
}

bool AssetsModuleView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::Resize)
        layoutContent();
    return QWidget::eventFilter(watched, event);
}
