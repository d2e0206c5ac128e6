/*
 * Draws a band of recent files as three chips at most or as a scrolling list, and turns clicks
 * into callbacks to its owner. New items or a new expanded state go through rebuild(), which drops
 * the old entries, makes new ones under the matching host, sets which controls show and then lays
 * everything out. An entry gathers pointer, playback and presence changes into flags and two
 * animated amounts, and repaints from them. Its wash, outline and well go through a picture cache,
 * while its texts are painted directly. Presence news comes in through the strip, which passes it
 * to the entries concerned; playback news reaches the strip and its playable entries alike.
 */
#include "Modules/RecentFilesStrip.h"

#include "Core/KitAccessibility.h"
#include "Core/EdgeFade.h"
#include "Core/EffectiveScheme.h"
#include "Core/Gradient.h"
#include "Core/Motion.h"
#include "Core/Palette.h"
#include "Core/PlayBadge.h"
#include "Core/RoundedRect.h"
#include "Core/SoftButton.h"
#include "Core/SymbolButton.h"
#include "Core/TextStyle.h"
#include "Core/Theme.h"
#include "Core/GlassScroll.h"
#include "Platform/Symbols.h"
#include "Services/AudioPreviewService.h"
#include "Services/FilePresence.h"
#include "Services/RecentThumbnails.h"
#include "Services/SettingsStore.h"

#include <QEnterEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

// Logical pixels. Of the collapsed height of 82, the top and bottom padding and the header gap
// take 23, which leaves 59 for the header and the chips together. Raising one of these squeezes
// the chips, which are 42 high.
constexpr double kTopPadding = 8;
constexpr double kBottomPadding = 10;
constexpr double kSidePadding = 16;
constexpr double kHeaderGap = 5;
constexpr double kChipSpacing = 8;
// Equal to Entry::kChipHeight, so the card and the chips get the same top when each is centred in
// the row.
constexpr double kOverflowSize = 42;
constexpr double kRowSpacing = 4;
constexpr double kRowSidePadding = 14;

SoftButtonStyle headerButtonStyle()
{
    return SoftButtonStyle{5, QMarginsF(6, 2, 6, 2)};
}

// The font's height rounded up, plus 4 for the two vertical margins of 2 in headerButtonStyle(): a
// font 11.3 high gives 12 + 4 = 16. Layout and painting both call this, so the buttons and the
// title stay on one line.
double headerHeight()
{
    return std::ceil(QFontMetricsF(Theme::Font::micro()).height()) + 4;
}

// Cutting the middle keeps both the start of a name and its extension. A negative width, which a
// very narrow entry can produce, counts as zero.
QString elidedMiddle(const QString& text, const QFont& font, double width)
{
    return QFontMetricsF(font).elidedText(text, Qt::ElideMiddle, std::max(0.0, width));
}

// The "+N" card that opens the list.
class OverflowCard final : public QAbstractButton {
public:
    explicit OverflowCard(QWidget* parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        // The size is fixed here because the strip's layout only moves this card and never sizes
        // it.
        setFixedSize(int(kOverflowSize), int(kOverflowSize));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = EffectiveScheme::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The plate depends on the scheme and the size alone, so these two are its whole key. The
        // count is drawn afterwards, outside the cache, and can change without a new plate.
        plate_.paint(p, QRectF(rect()), std::pair(scheme, size()), [&](QPainter& q) {
            q.fillPath(RoundedRect::continuous(QRectF(rect()), 11), Palette::restTint().on(scheme));
        });
        const QFont font = Theme::Font::captionMedium();
        p.setFont(font);
        p.setPen(Palette::tone(Palette::Tone::medium, scheme));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    PaintCache<std::pair<ColorScheme, QSize>> plate_;
};

} // namespace

// ---- pure parts ----

QList<RecentFile> RecentFilesStrip::inlineItems(const QList<RecentFile>& items)
{
    // Up to three files are shown as they are; from four on, the first three stay and
    // overflowTitle() counts the rest. The 4 here and the 3 there belong together: changing one
    // alone would make the card miscount.
    return items.size() < 4 ? items : items.mid(0, 3);
}

QString RecentFilesStrip::headerTitle(qsizetype count, bool expanded)
{
    return expanded ? QStringLiteral("All recent · %1").arg(count) : QStringLiteral("Recent");
}

// Expanded, there is a way back whatever the count, even after the list has shrunk to nothing.
// Collapsed, a list of none or one has nothing more to show and gets no toggle.
std::optional<QString> RecentFilesStrip::toggleTitle(qsizetype count, bool expanded)
{
    if (expanded)
        return QStringLiteral("Show less");
    if (count >= 2)
        return QStringLiteral("Show all · %1").arg(count);
    return std::nullopt;
}

// The number of files without a chip: 4 files give "+1", 20 give "+17", and 3 or fewer give no
// card at all.
std::optional<QString> RecentFilesStrip::overflowTitle(qsizetype count)
{
    if (count < 4)
        return std::nullopt;
    return QStringLiteral("+%1").arg(count - 3);
}

QString RecentFilesStrip::overflowHelp(qsizetype count)
{
    // Clamped so that a count below three reads as 0 rather than as a negative number.
    return QStringLiteral("%1 more · show all").arg(std::max<qsizetype>(0, count - 3));
}

// ---- the strip ----

RecentFilesStrip::RecentFilesStrip(Options options, Actions actions, SettingsStore& settings,
                                   AudioPreviewService* preview, RecentThumbnails* thumbnails, FilePresence* presence,
                                   QWidget* parent)
    : QWidget(parent), options_(std::move(options)), actions_(std::move(actions)), settings_(settings),
      preview_(options_.playable ? preview : nullptr), thumbnails_(options_.showsThumbnails ? thumbnails : nullptr),
      presence_(presence)
{
    // One connection serves the whole strip. The entries are looked up when the signal arrives, so
    // those replaced by a rebuild are no longer asked, and only entries whose path was reported
    // react.
    if (presence_) {
        connect(presence_, &FilePresence::changed, this, [this](const QStringList& paths) {
            for (const auto& e : std::as_const(entries_))
                if (e && paths.contains(e->item().path))
                    e->presenceChanged();
        });
    }
    setAttribute(Qt::WA_TranslucentBackground);
    clear_ = new SoftButton(headerButtonStyle(),
                            ButtonLabel::text(QStringLiteral("Clear"), Theme::Font::micro(),
                                              Palette::tone(Palette::Tone::faint)),
                            this);
    connect(clear_, &QAbstractButton::clicked, this, [this] {
        if (actions_.onClear)
            actions_.onClear();
    });
    toggle_ = new SoftButton(headerButtonStyle(), ButtonLabel(), this);
    // The wanted state is worked out at the click, from the flag as it is then, not when the
    // connection is made.
    connect(toggle_, &QAbstractButton::clicked, this, [this] { requestExpanded(!expanded_); });

    chips_ = new QWidget(this);
    chips_->setAttribute(Qt::WA_TranslucentBackground);
    overflow_ = new OverflowCard(chips_);
    connect(overflow_, &QAbstractButton::clicked, this, [this] { requestExpanded(true); });

    const GlassScroll glass = makeGlassScroll(this);
    list_ = glass.area;
    rowsHost_ = glass.host;
    KitAccessibility::setRole(rowsHost_, QAccessible::List);
    rowsHost_->setAccessibleName(QStringLiteral("Recent files"));
    EdgeFade{4, 8}.applyTo(list_);

    // Null unless the options say playable, so a strip without playback does not listen at all.
    if (preview_)
        connect(preview_, &AudioPreviewService::playingPathChanged, this, [this] {
            for (const auto& e : std::as_const(entries_))
                if (e)
                    e->update();
        });
    // Must come last: rebuild() and the layout it runs use the buttons, both hosts and the scroll
    // area without checking them for null.
    rebuild();
}

RecentFilesStrip::~RecentFilesStrip() = default;

// Skips entries that were destroyed in the meantime, whose guarded pointers have become null, so
// callers get pointers that were alive at the time of the call.
QList<RecentFilesStrip::Entry*> RecentFilesStrip::entries() const
{
    QList<Entry*> out;
    for (const auto& e : entries_)
        if (e)
            out.append(e.data());
    return out;
}

QAbstractButton* RecentFilesStrip::overflowButton() const
{
    // Asks whether the card would show if the strip did, so the answer holds before the strip is
    // on screen. Expanded, the hidden chip host makes it null as well.
    return overflow_->isVisibleTo(const_cast<RecentFilesStrip*>(this)) ? overflow_ : nullptr;
}

void RecentFilesStrip::setItems(const QList<RecentFile>& items)
{
    // An equal list keeps the present entries, and with them their hover state, running animations
    // and loaded thumbnails, all of which a rebuild would throw away.
    if (items == items_)
        return;
    items_ = items;
    rebuild();
}

void RecentFilesStrip::setExpanded(bool expanded)
{
    if (expanded_ == expanded)
        return;
    expanded_ = expanded;
    rebuild();
}

// With a callback set, the strip's own flag does not change here: the owner has to answer by
// calling setExpanded(). Without one, the strip switches itself.
void RecentFilesStrip::requestExpanded(bool expanded)
{
    Motion::withAnimation(Motion::panel(), [&] {
        if (actions_.setExpanded)
            actions_.setExpanded(expanded);
        else
            setExpanded(expanded);
    });
}

void RecentFilesStrip::rebuild()
{
    // Entries go with deleteLater: the one clicked may be the one that made the list change.
    for (const auto& e : std::as_const(entries_)) {
        if (e) {
            // Deletion waits for the event loop, so the old entries are hidden now; otherwise they
            // would still be seen among the new ones.
            e->hide();
            e->deleteLater();
        }
    }
    entries_.clear();

    const QList<RecentFile> shown = expanded_ ? items_ : inlineItems(items_);
    QWidget* host = expanded_ ? rowsHost_ : chips_;
    const Entry::Style style = expanded_ ? Entry::Style::row : Entry::Style::chip;
    for (const RecentFile& item : shown) {
        // Both callbacks hold their own copy of the item. It outlives a change of `items_` made by
        // the very action being called, because the entry holding the callback is deleted later.
        auto* entry = new Entry(
            style, item, options_, settings_, preview_, thumbnails_, presence_,
            [this, item] {
                if (actions_.onOpen)
                    actions_.onOpen(item);
            },
            [this, item] {
                if (actions_.onRemove)
                    actions_.onRemove(item);
            },
            host);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        entry->show();
        entries_.append(entry);
    }

    const auto toggle = toggleTitle(items_.size(), expanded_);
    // The visibilities are settled before layoutChildren() runs, since the layout reserves header
    // room for the toggle only when it is visible.
    toggle_->setVisible(toggle.has_value());
    if (toggle)
        toggle_->setLabel(ButtonLabel::text(*toggle, Theme::Font::micro(), Palette::tone(Palette::Tone::medium)));
    KitAccessibility::setExpanded(toggle_, expanded_);
    const auto overflow = overflowTitle(items_.size());
    // Four files collapsed give three chips and a "+1" card; the same four expanded give four rows
    // and no card.
    overflow_->setVisible(!expanded_ && overflow.has_value());
    if (overflow) {
        overflow_->setText(*overflow);
        overflow_->setToolTip(overflowHelp(items_.size()));
    }
    chips_->setVisible(!expanded_);
    list_->setVisible(expanded_);
    layoutChildren();
    update();
}

void RecentFilesStrip::layoutChildren()
{
    const double w = width();
    const double header = headerHeight();
    // The header is filled from the right. With a width of 600, a Clear button 40 wide starts at
    // 600 - 16 - 40 = 544, and a toggle 80 wide at 544 - 6 - 80 = 458.
    double x = w - kSidePadding;
    const QSize clearSize = clear_->sizeHint();
    x -= clearSize.width();
    clear_->setGeometry(int(std::lround(x)), int(kTopPadding), clearSize.width(), int(header));
    if (toggle_->isVisibleTo(this)) {
        const QSize t = toggle_->sizeHint();
        x -= 6 + t.width();
        toggle_->setGeometry(int(std::lround(x)), int(kTopPadding), t.width(), int(header));
    }

    const double top = kTopPadding + header + kHeaderGap;
    // Takes the height meant for the present state, not the widget's actual one, so the content
    // keeps its size while the strip is taller or shorter than that. Collapsed with a header of
    // 15, the content runs from 28 to 72.
    const double bottom = height(expanded_) - kBottomPadding;
    const QRect content(0, int(top), int(w), std::max(0, int(bottom - top)));
    chips_->setGeometry(content);
    list_->setGeometry(content);

    if (!expanded_) {
        // A row of cards at the leading edge, centred in the room above the 2-point foot.
        const double rowTop = std::max(0.0, (content.height() - 2 - Entry::kChipHeight) / 2);
        // Chips start at 16, 182 and 348, which puts the card at 514. A destroyed entry is skipped
        // without taking a step, so it leaves no gap.
        double cx = kSidePadding;
        for (const auto& e : std::as_const(entries_)) {
            if (!e)
                continue;
            e->setGeometry(int(cx), int(rowTop), int(Entry::kChipWidth), int(Entry::kChipHeight));
            cx += Entry::kChipWidth + kChipSpacing;
        }
        overflow_->move(int(cx), int(std::max(0.0, (content.height() - 2 - kOverflowSize) / 2)));
    } else {
        const int rowWidth = std::max(0, int(w - 2 * kRowSidePadding));
        double y = 0;
        for (const auto& e : std::as_const(entries_)) {
            if (!e)
                continue;
            e->setGeometry(int(kRowSidePadding), int(y), rowWidth, int(Entry::kRowHeight));
            y += Entry::kRowHeight + kRowSpacing;
        }
        // The host must be sized by hand for the list to scroll over all rows. The last row's
        // spacing is taken off and 4 is added as a foot: three rows end at 116 and the host is 120
        // high. Without rows it is 0.
        rowsHost_->resize(int(w), int(std::max(0.0, y - kRowSpacing + 4)));
    }
}

void RecentFilesStrip::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

void RecentFilesStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const TextStyle style = sectionLabelStyle(EffectiveScheme::of(this));
    const double header = headerHeight();
    // The title ends 8 short of the leftmost visible button, so it cannot run under the toggle, or
    // under Clear when there is no toggle.
    const double right = toggle_->isVisibleTo(this) ? toggle_->x() : clear_->x();
    style.draw(p, QRectF(kSidePadding, kTopPadding, std::max(0.0, right - 8 - kSidePadding), header),
               Qt::AlignLeft | Qt::AlignVCenter, headerTitle(items_.size(), expanded_));
}

// ---- one entry ----

RecentFilesStrip::Entry::Entry(Style style, const RecentFile& item, const Options& options, SettingsStore& settings,
                               AudioPreviewService* preview, RecentThumbnails* thumbnails, FilePresence* presence,
                               std::function<void()> onOpen, std::function<void()> onRemove, QWidget* parent)
    : QAbstractButton(parent), style_(style), item_(item), options_(options), settings_(settings), preview_(preview),
      presence_(presence)
{
    setToolTip(item.path);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [onOpen = std::move(onOpen)] {
        if (onOpen)
            onOpen();
    });
    hover_.setOnChange([this] { update(); });
    playing_.setOnChange([this] { update(); });
    // Jumps instead of animating, so that rebuilding the strip during playback does not fade the
    // playing file's outline in again.
    playing_.jumpTo(isPlaying() ? 1 : 0);

    const bool chip = style_ == Style::chip;
    // The chip's control sits on a disc of the hardware black in both schemes, so its glyph is the light
    // one in both: the light scheme's dark tone would leave a black dot with no cross to see.
    const QColor onBlack = Palette::tone(Palette::Tone::medium, ColorScheme::dark);
    remove_ = chip ? new SymbolButton(QStringLiteral("xmark.circle.fill"), 11, QFont::Normal, {onBlack, onBlack}, this)
                   : new SymbolButton(QStringLiteral("xmark"), 9, QFont::DemiBold, Palette::tone(Palette::Tone::faint),
                                      this);
    remove_->setToolTip(QStringLiteral("Forget this file"));
    // Starts hidden with no animation; refresh() reveals it once the pointer comes in.
    remove_->setRevealed(false, std::nullopt);
    connect(remove_, &QAbstractButton::clicked, this, [onRemove = std::move(onRemove)] {
        if (onRemove)
            onRemove();
    });

    if (options_.playable && preview_) {
        const double diameter = chip ? 26 : 22;
        badge_ = new PlayBadge(isPlaying(), showsPlayback(), diameter, [this] {
            // A file seen gone since does not play; a playing one can always be stopped.
            if (exists() || isPlaying())
                preview_->toggle(QUrl::fromLocalFile(item_.path));
        }, this);
        // A missing file has no badge, and presenceChanged() brings it back when the file is seen
        // again. This is separate from setBadgeVisible(), which follows the pointer and playback.
        badge_->setVisible(exists());
        // The badge is a child with enter and leave events of its own, which eventFilter() picks
        // up to keep `hoveringBadge_` current.
        badge_->installEventFilter(this);
        connect(preview_, &AudioPreviewService::playingPathChanged, this, &Entry::refresh);
    }

    if (options_.showsThumbnails && thumbnails) {
        // A cached picture is there from the first paint. Otherwise the image stays null, and the
        // symbol can stand in the well until the callback delivers one and asks for a repaint.
        const QImage cached = thumbnails->cached(item_.path);
        if (!cached.isNull())
            thumbnail_ = cached;
        else
            thumbnails->load(item_.path, this, [this](const QImage& image) {
                thumbnail_ = image;
                update();
            });
    }
    layoutChildren();
}

// Without a presence service every file counts as there.
bool RecentFilesStrip::Entry::exists() const
{
    return !presence_ || !presence_->isGone(item_.path);
}

void RecentFilesStrip::Entry::presenceChanged()
{
    if (badge_)
        badge_->setVisible(exists());
    update();
}

// Asks for a new look each time the entry is shown. What comes of it arrives through the strip's
// connection to `changed`, so the first paint may still use the earlier knowledge.
void RecentFilesStrip::Entry::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    if (presence_)
        presence_->refresh({item_.path});
}

bool RecentFilesStrip::Entry::isPlaying() const
{
    return preview_ && preview_->isPlaying(item_.path);
}

QString RecentFilesStrip::Entry::detailText() const
{
    return exists() ? item_.summary : QStringLiteral("Missing");
}

// A pure function of its arguments. Playing wins over hovering: a chip that is both gets an
// outline of 1.0, not 0.5, and a row gets 0 in every case.
RecentFilesStrip::Entry::Look RecentFilesStrip::Entry::look(ColorScheme scheme, Style style, bool hovered, bool playing,
                                                            bool exists)
{
    Look l;
    if (style == Style::chip)
        l.fill = hovered ? Palette::hoverTint().on(scheme) : Palette::restTint().on(scheme);
    else
        l.fill = hovered ? Palette::hoverTint().on(scheme) : QColor(Qt::transparent);
    l.outlineOpacity = style == Style::chip ? (playing ? 1.0 : hovered ? 0.5 : 0.0) : 0.0;
    l.opacity = exists ? 1.0 : 0.6;
    return l;
}

// The row's 300 is a hint alone; the strip sets the real width from its own.
QSize RecentFilesStrip::Entry::sizeHint() const
{
    return style_ == Style::chip ? QSize(int(kChipWidth), int(kChipHeight)) : QSize(300, int(kRowHeight));
}

// The one place where the flags become visible state, called after a pointer or playback change.
// The flags must be set before the call, because everything here is derived from them.
void RecentFilesStrip::Entry::refresh()
{
    const bool playing = isPlaying();
    // Being over the badge counts as hovering the entry, so the wash does not fade while the
    // pointer is on the control.
    hover_.animateTo(hovering_ || hoveringBadge_ ? 1 : 0, Motion::snap());
    playing_.animateTo(playing ? 1 : 0, Motion::snap());
    if (badge_) {
        badge_->setPlaying(playing);
        badge_->setBadgeVisible(showsPlayback());
    }
    const bool chip = style_ == Style::chip;
    // The row's control keeps its place; the chip's appears only under the pointer.
    remove_->setRevealed(hovering_, chip ? std::optional(Motion::snap()) : std::nullopt);
    update();
}

void RecentFilesStrip::Entry::enterEvent(QEnterEvent* event)
{
    // Under the pointer, about to be clicked: looked at again.
    if (presence_)
        presence_->refresh({item_.path});
    hovering_ = true;
    refresh();
    QAbstractButton::enterEvent(event);
}

void RecentFilesStrip::Entry::leaveEvent(QEvent* event)
{
    // The badge lies inside the entry, so leaving the entry ends both hovers.
    hovering_ = false;
    hoveringBadge_ = false;
    refresh();
    QAbstractButton::leaveEvent(event);
}

bool RecentFilesStrip::Entry::eventFilter(QObject* watched, QEvent* event)
{
    // Only notes the event and then hands it to the base class, so the badge still receives its
    // own enter and leave.
    if (watched == badge_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        hoveringBadge_ = event->type() == QEvent::Enter;
        refresh();
    }
    return QAbstractButton::eventFilter(watched, event);
}

void RecentFilesStrip::Entry::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

// Centred vertically, at the style's side padding: a chip 42 high has its well of 30 at (7, 6), a
// row 36 high its well of 26 at (8, 5). The text's left edge is measured from here too, so a
// change moves badge, picture and text together.
QRectF RecentFilesStrip::Entry::wellRect(Style style, QSizeF size)
{
    const bool chip = style == Style::chip;
    const double well = chip ? 30 : 26;
    return QRectF(padX(style), (size.height() - well) / 2, well, well);
}

void RecentFilesStrip::Entry::layoutChildren()
{
    const double padX = Entry::padX(style_);
    const QRectF well = wellRect(style_, size());
    if (badge_) {
        const double d = badge_->diameter();
        badge_->setGeometry(QRectF(well.center().x() - d / 2, well.center().y() - d / 2, d, d).toRect());
    }
    if (style_ == Style::chip) {
        // In the top trailing corner: a child cannot reach past its chip's edge without being clipped.
        remove_->setGeometry(width() - 16, 0, 16, 16);
    } else {
        remove_->setGeometry(int(width() - padX - 16), int((height() - 16) / 2), 16, 16);
    }
}

void RecentFilesStrip::Entry::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = EffectiveScheme::of(this);
    const bool present = exists();
    const bool playingNow = isPlaying();
    const Look l = look(scheme, style_, hover_.value() > 0.5, playingNow, present);
    // The symbol gives way to a thumbnail, or to a badge that is practically opaque. While the
    // badge fades, the symbol is still drawn beneath it.
    const bool symbolShown = thumbnail_.isNull() && (!badge_ || badge_->currentLook().effect.opacity < 0.99);
    // Must hold everything paintPicture() depends on that can change during the entry's life; a
    // value left out would leave a stale picture on screen. The image's cache key stands for its
    // content, which spares comparing pixels.
    const PictureKey key{scheme, settings_.notchTheme(), size(), hover_.value(), playing_.value(), playingNow, present,
                         symbolShown, thumbnail_.cacheKey()};
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The wash, the outline and the well; all of it lies inside the entry.
    picture_.paint(painter, QRectF(rect()), key, [&](QPainter& p) { paintPicture(p, scheme, l, symbolShown); });

    // The texts are drawn straight onto the panel: text blends onto opaque pixels otherwise than onto clear ones.
    painter.setOpacity(l.opacity);
    paintTexts(painter, scheme, present);

    // The chip's forget control sits on a disc of the hardware black, over the text, fading with it.
    if (style_ == Style::chip && remove_->opacity() > 0.001) {
        // Replaces the dimming set for the texts, so the disc is not paler on a missing file. The
        // cross is a child widget and is painted after its parent, hence on top.
        painter.setOpacity(std::clamp(remove_->opacity(), 0.0, 1.0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::hardware);
        painter.drawEllipse(QRectF(remove_->geometry()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

// Of `l`, only the opacity is used. The wash and the outline come from the animated amounts, so
// they blend between states where `l` would switch at once.
void RecentFilesStrip::Entry::paintPicture(QPainter& p, ColorScheme scheme, const Look& l, bool symbolShown) const
{
    const bool chip = style_ == Style::chip;
    const QRectF bounds(rect());
    const double radius = chip ? 11 : 8;
    // The wash blends from rest to hover with the animated amount; a row rests clear, in the hover's hue.
    const QColor hover = Palette::hoverTint().on(scheme);
    const QColor rest = chip ? Palette::restTint().on(scheme) : withOpacity(hover, 0);
    const double h = std::clamp(hover_.value(), 0.0, 1.0); // a spring may overshoot
    p.fillPath(RoundedRect::continuous(bounds, radius), mix(rest, hover, h));
    // The stronger of the two wins: half-way into a hover gives 0.25, a full hover 0.5, and
    // playback raises it to 1 whether hovered or not.
    const double outline = chip ? std::max(playing_.value(), h * 0.5) : 0;
    if (outline > 0.001) {
        const QList<QColor> colors = settings_.notchTheme().colors(scheme);
        p.save();
        p.setOpacity(outline);
        p.setPen(QPen(QBrush(LinearGradient::evenlySpaced(colors, LinearGradient::topLeading,
                                                          LinearGradient::bottomTrailing)
                                 .in(bounds)),
                      1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(RoundedRect::continuousInset(bounds, radius, 0.5));
        p.restore();
    }

    // Set after the wash and the outline, so a missing file dims the well and what is in it but
    // not the background.
    p.setOpacity(l.opacity);
    const QRectF well = wellRect(style_, size());
    const QPainterPath wellShape = RoundedRect::continuous(well, 6);
    p.fillPath(wellShape, Palette::restTint().on(scheme));
    if (!thumbnail_.isNull()) {
        p.save();
        p.setClipPath(wellShape);
        // Leaves a margin of 2 around the picture and keeps its proportions: in a chip's well of
        // 30, an image of 400 by 200 becomes 26 by 13, centred.
        const QSizeF fitted = QSizeF(thumbnail_.size()).scaled(well.size() - QSizeF(4, 4), Qt::KeepAspectRatio);
        const QRectF target(well.center().x() - fitted.width() / 2, well.center().y() - fitted.height() / 2,
                            fitted.width(), fitted.height());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, thumbnail_);
        p.restore();
    } else if (symbolShown) {
        Symbols::draw(p, well.center(), options_.symbol, well.width() * 0.38, QFont::Medium,
                      Palette::tone(Palette::Tone::faint, scheme));
    }
}

void RecentFilesStrip::Entry::paintTexts(QPainter& p, ColorScheme scheme, bool present) const
{
    const bool chip = style_ == Style::chip;
    const double padX = Entry::padX(style_);
    const QColor strong = Palette::tone(Palette::Tone::strong, scheme);
    // The red's alpha multiplies with the painter's opacity, so "Missing" ends up at 0.75 * 0.6 =
    // 0.45.
    const QColor soft = present ? Palette::tone(Palette::Tone::faint, scheme)
                                : [&] {
                                      QColor red = Palette::semantic(Palette::Semantic::red, scheme);
                                      red.setAlphaF(0.75);
                                      return red;
                                  }();
    const double textX = wellRect(style_, size()).right() + (chip ? 8 : 9);
    const QFont detailFont = Theme::Font::micro();
    if (chip) {
        // In a chip 158 wide the text starts at 7 + 30 + 8 = 45 and has 158 - 7 - 45 = 106 to
        // itself. The forget control takes no room from it, as it is painted over the text.
        const double room = width() - padX - textX;
        const QFont nameFont = Theme::Font::captionMedium();
        const double nameH = QFontMetricsF(nameFont).height();
        const double detailH = QFontMetricsF(detailFont).height();
        const double top = (height() - nameH - 1 - detailH) / 2;
        p.setFont(nameFont);
        p.setPen(strong);
        p.drawText(QRectF(textX, top, room, nameH), Qt::AlignLeft | Qt::AlignVCenter,
                   elidedMiddle(item_.name, nameFont, room));
        p.setFont(detailFont);
        p.setPen(soft);
        p.drawText(QRectF(textX, top + nameH + 1, room, detailH), Qt::AlignLeft | Qt::AlignVCenter,
                   elidedMiddle(detailText(), detailFont, room));
        return;
    }
    const QString detail = detailText();
    // In a row the detail is measured first and kept whole, and the name is cut to what remains.
    // At a width of 300, a detail 60 wide starts at 276 - 9 - 60 = 207, which leaves the name 207
    // - 8 - 43 = 156.
    const double detailW = QFontMetricsF(detailFont).horizontalAdvance(detail);
    const double removeX = width() - padX - 16;
    const double detailX = removeX - 9 - detailW;
    const QFont nameFont = Theme::Font::caption();
    const double nameRoom = std::max(0.0, detailX - 8 - textX);
    p.setFont(nameFont);
    p.setPen(strong);
    p.drawText(QRectF(textX, 0, nameRoom, height()), Qt::AlignLeft | Qt::AlignVCenter,
               elidedMiddle(item_.name, nameFont, nameRoom));
    p.setFont(detailFont);
    p.setPen(soft);
    // One pixel wider than measured, so that rounding does not clip the last letter.
    p.drawText(QRectF(detailX, 0, detailW + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, detail);
}
