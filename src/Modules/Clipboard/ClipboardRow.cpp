/*
 * Paints one history entry and turns pointer events on it into the callbacks it was given; it
 * changes no history itself. An entry's fields are read at paint time, with two costly results,
 * the preview picture and the detail text, cached until setItem brings an entry that differs in
 * what they are made from. setSelected starts two fades, one for the background and one for the
 * button strip, and paintEvent lays the texts out around whichever trailing part applies. Because
 * a callback may lead to the row being released, deletion goes through release, which works
 * together with contextMenuEvent through menuRunning_ and released_.
 */
#include "Modules/Clipboard/ClipboardRow.h"

#include "Core/EffectiveScheme.h"
#include "Core/Gradient.h"
#include "Core/GlyphButton.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/Theme.h"
#include "Platform/Symbols.h"
#include "Utilities/RelativeTime.h"

#include <QContextMenuEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QPainter>
#include <QPointer>

namespace {

constexpr double kSubtitleGap = 5;
// Added to the padding between the texts and the trailing part, so the texts end at least 15
// before it.
constexpr double kMinimumSpace = 6;
constexpr double kPreviewRadius = 6;
constexpr double kFileIcon = 18;
constexpr double kIconEdge = 0.75;
constexpr double kSymbolSize = 11;
constexpr double kPinMarkSize = 9;

QString bullet() { return QStringLiteral("\u00B7"); }

} // namespace

ClipboardRow::ClipboardRow(const ClipItem& item, Actions actions, QWidget* parent)
    : QWidget(parent), item_(item), actions_(std::move(actions))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(kHeight);
    // Clicking a row leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    selection_.setOnChange([this] { update(); });

    buttons_ = new QWidget(this);
    buttons_->setAttribute(Qt::WA_TranslucentBackground);
    // The callbacks are optional. Calling an empty std::function throws, so each use tests it
    // first.
    pin_ = new GlyphButton(QStringLiteral("pin"), QStringLiteral("Pin"), false, [this] {
        if (actions_.pin)
            actions_.pin();
    }, buttons_);
    delete_ = new GlyphButton(QStringLiteral("trash"), QStringLiteral("Delete"), true, [this] {
        if (actions_.remove)
            actions_.remove();
    }, buttons_);
    pin_->move(0, 0);
    delete_->move(static_cast<int>(GlyphButton::kSize) + 1, 0);
    // Exactly two buttons and the gap of 1 between them; resizeEvent places the strip by this
    // width.
    buttons_->resize(static_cast<int>(GlyphButton::kSize) * 2 + 1, static_cast<int>(GlyphButton::kSize));
    buttons_->hide();
    // The fade runs through an opacity effect only while it runs: a settled row draws its buttons plainly.
    const auto settle = [this] {
        // Setting no effect deletes the one the widget owned. Visibility follows selected_ rather
        // than the opacity, so a fade that was reversed midway still ends in the right state.
        buttons_->setGraphicsEffect(nullptr);
        buttons_->setVisible(selected_);
    };
    buttonsOpacity_.setOnFinished(settle);
    buttonsOpacity_.setOnChange([this, settle] {
        const double opacity = buttonsOpacity_.value();
        // A change that arrives with no animation running has no fade to draw, so it goes straight
        // to the settled state.
        if (!buttonsOpacity_.isAnimating()) {
            settle();
            return;
        }
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(buttons_->graphicsEffect());
        // settle dropped the previous effect, so the first step of a fade makes a new one and the
        // later steps reuse it.
        if (!effect) {
            effect = new QGraphicsOpacityEffect(buttons_);
            buttons_->setGraphicsEffect(effect);
        }
        effect->setOpacity(opacity);
    });
    refreshButtons();
}

void ClipboardRow::setItem(const ClipItem& item)
{
    if (item == item_)
        return;
    // Both comparisons need the old entry, so they come before the assignment. A change of pin,
    // application or date alone keeps both caches, and the picture is not decoded again.
    const bool samePreview = item.kind == item_.kind && item.imageData == item_.imageData && item.paths == item_.paths;
    const bool sameDetail = samePreview && item.text == item_.text;
    item_ = item;
    if (!samePreview)
        preview_.reset();
    if (!sameDetail)
        detail_.reset();
    refreshButtons();
    update();
}

void ClipboardRow::setNow(const QDateTime& now)
{
    if (now == now_)
        return;
    now_ = now;
    update();
}

void ClipboardRow::release()
{
    hide();
    released_ = true;
    // While the menu is open, contextMenuEvent is still on the stack and the menu's nested loop
    // could carry out the deletion. The row is then only marked, and contextMenuEvent deletes it
    // after the menu closes.
    if (!menuRunning_)
        deleteLater();
}

void ClipboardRow::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    // Set before the fades start, since settle reads it.
    selected_ = selected;
    selection_.animateTo(selected ? 1 : 0, Motion::fade());
    // Shown at once so that the fade in is visible. When deselecting, the strip stays visible
    // until settle hides it.
    if (selected)
        buttons_->show();
    buttonsOpacity_.animateTo(selected ? 1 : 0, Motion::fade());
    update();
}

void ClipboardRow::refreshButtons()
{
    pin_->setSymbol(item_.pinned ? QStringLiteral("pin.slash") : QStringLiteral("pin"));
    pin_->setToolTip(item_.pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"));
}

QString ClipboardRow::titleText() const
{
    return item_.titlePrefix(kTitleChars);
}

QStringList ClipboardRow::subtitleParts() const
{
    // Counting a long text's characters reads all of it: once per entry, not once per frame.
    if (!detail_)
        detail_ = item_.detail();
    // Separators are parts of their own: an entry with an application gives five parts, one
    // without gives three.
    QStringList parts{*detail_};
    if (item_.appName)
        parts << bullet() << *item_.appName;
    parts << bullet() << (now_.isValid() ? RelativeTime::string(item_.dateTime(), now_)
                                         : RelativeTime::string(item_.dateTime()));
    return parts;
}

QString ClipboardRow::subtitleText() const
{
    return subtitleParts().join(QLatin1Char(' '));
}

std::optional<QString> ClipboardRow::previewSymbol() const
{
    switch (item_.kind) {
    case ClipItem::Kind::text: return QStringLiteral("text.alignleft");
    case ClipItem::Kind::link: return QStringLiteral("link");
    case ClipItem::Kind::image:
        // This decodes the picture if it isn't cached yet. Data that can't be decoded gives a null
        // picture, and the symbol takes its place.
        if (!preview(devicePixelRatioF()).isNull())
            return std::nullopt;
        return QStringLiteral("photo");
    case ClipItem::Kind::files:
        if (!preview(devicePixelRatioF()).isNull())
            return std::nullopt;
        return QStringLiteral("doc");
    }
    return QStringLiteral("doc");
}

const QImage& ClipboardRow::preview(qreal dpr) const
{
    // A null picture is cached too, so a failed decode is not tried again on every paint.
    if (preview_)
        return *preview_;
    QImage out;
    if (item_.kind == ClipItem::Kind::image && item_.imageData) {
        const QImage decoded = QImage::fromData(*item_.imageData);
        if (!decoded.isNull()) {
            // Fills the square and crops the overhang evenly. At a ratio of 1.5 the edge is 42
            // pixels: a 400 by 200 image is scaled to 84 by 42, and the copy starts at x = 21, y =
            // 0.
            const int edge = qRound(kPreview * dpr);
            const QImage filled = decoded.scaled(edge, edge, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            out = filled.copy((filled.width() - edge) / 2, (filled.height() - edge) / 2, edge, edge);
        }
    } else if (item_.kind == ClipItem::Kind::files) {
        const QList<QUrl> urls = item_.urls();
        if (!urls.isEmpty()) {
            // Several files are represented by the icon of the first.
            const QIcon icon = QFileIconProvider().icon(QFileInfo(urls.first().toLocalFile()));
            if (!icon.isNull())
                out = icon.pixmap(QSize(qRound(kFileIcon), qRound(kFileIcon)), dpr).toImage();
        }
    }
    // Makes a picture of 36 pixels at ratio 2 count as 18 wide when drawn.
    out.setDevicePixelRatio(dpr);
    preview_ = out;
    return *preview_;
}

ClipboardRow::Look ClipboardRow::look(ColorScheme scheme, double selected)
{
    return {mix(Palette::restTint().on(scheme), Palette::hoverTint().on(scheme), selected),
            Palette::restTint().on(scheme),
            Palette::tone(Palette::Tone::medium, scheme),
            Palette::tone(Palette::Tone::strong, scheme),
            Palette::tone(Palette::Tone::faint, scheme),
            withOpacity(Theme::accentVivid, 0.75)};
}

void ClipboardRow::resizeEvent(QResizeEvent*)
{
    buttons_->move(width() - static_cast<int>(kPadding) - buttons_->width(), (height() - buttons_->height()) / 2);
}

void ClipboardRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const ColorScheme scheme = EffectiveScheme::of(this);
    const Look l = look(scheme, selection_.value());
    p.fillPath(RoundedRect::continuous(rect(), kRadius), l.background);

    const QRectF tile(kPadding, (height() - kPreview) / 2, kPreview, kPreview);
    paintPreview(p, tile, scheme, l);

    // The trailing part: the buttons while selected, else the pin mark of a pinned entry.
    double trailing = width() - kPadding;
    // Tests the state, not the fade: the texts make room for the buttons, and the pin mark goes,
    // as soon as the selection changes.
    if (selected_) {
        trailing = buttons_->x() - kPadding;
    } else if (item_.pinned) {
        const double box = Symbols::boxSize(kPinMarkSize);
        const QPointF centre(width() - kPadding - box / 2, height() / 2.0);
        p.save();
        p.translate(centre);
        p.rotate(45);
        Symbols::draw(p, QPointF(0, 0), QStringLiteral("pin.fill"), kPinMarkSize, QFont::Normal, l.pinMark);
        p.restore();
        trailing = width() - kPadding - box - kPadding;
    }
    // In a row 420 wide with neither buttons nor mark, left is 9 + 28 + 9 = 46, trailing is 411
    // and the room is 411 - 9 - 6 - 46 = 350. A very narrow row gets 0, not a negative width.
    const double left = tile.right() + kPadding;
    paintTexts(p, left, std::max(0.0, trailing - kPadding - kMinimumSpace - left), l);
}

void ClipboardRow::paintPreview(QPainter& p, const QRectF& tile, ColorScheme scheme, const Look& l) const
{
    const QPainterPath tileShape = RoundedRect::continuous(tile, kPreviewRadius);
    p.fillPath(tileShape, l.previewFill);
    // Past this branch the preview is known not to be null.
    if (const auto symbol = previewSymbol()) {
        Symbols::draw(p, tile.center(), *symbol, kSymbolSize, QFont::Medium, l.symbol);
        return;
    }
    if (item_.kind == ClipItem::Kind::image) {
        // The picture is square, so the clip gives it the tile's rounded corners; the restore
        // lifts the clip again.
        p.save();
        p.setClipPath(tileShape);
        p.drawImage(tile, preview(devicePixelRatioF()));
        p.restore();
        return;
    }
    const QRectF icon(tile.center().x() - kFileIcon / 2, tile.center().y() - kFileIcon / 2, kFileIcon, kFileIcon);
    const QImage& picture = preview(devicePixelRatioF());
    if (scheme == ColorScheme::light) {
        // File icons are mostly white pages: on the pale tile they get an edge in the titles' ink, which
        // keeps them as clear as the symbols beside them.
        QImage edge = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            // SourceIn keeps the icon's alpha and replaces its colour, giving a silhouette. The
            // inner block ends this painter before the image is drawn. The cached picture is
            // unchanged, as the silhouette is a converted copy.
            QPainter ep(&edge);
            ep.setCompositionMode(QPainter::CompositionMode_SourceIn);
            ep.fillRect(edge.rect(), l.title);
        }
        for (const QPointF d :
             {QPointF(-kIconEdge, 0), QPointF(kIconEdge, 0), QPointF(0, -kIconEdge), QPointF(0, kIconEdge)})
            p.drawImage(icon.translated(d), edge);
    }
    p.drawImage(icon, picture);
}

void ClipboardRow::paintTexts(QPainter& p, double left, double room, const Look& l) const
{
    // Title over subtitle, 1 point apart, centred as a pair; both drawn as plain text.
    const QFont titleFont = Theme::Font::body();
    const QFont subtitleFont = Theme::Font::micro();
    const QFontMetricsF tm(titleFont);
    const QFontMetricsF sm(subtitleFont);
    const double block = tm.height() + 1 + sm.height();
    double y = (height() - block) / 2;
    p.setFont(titleFont);
    p.setPen(l.title);
    // Line breaks and runs of white space become single spaces, so text of several lines fits on
    // one.
    const QString title = tm.elidedText(titleText().simplified(), Qt::ElideRight, room);
    p.drawText(QRectF(left, y, room, tm.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    y += tm.height() + 1;

    const QStringList parts = subtitleParts();
    p.setFont(subtitleFont);
    p.setPen(l.subtitle);
    double x = left;
    for (const QString& part : parts) {
        // Each part gets what the earlier ones left: with a room of 100 and a first part 60 wide,
        // the next starts 65 in and has 35.
        const double avail = left + room - x;
        if (avail <= 0)
            break;
        const QString piece = sm.elidedText(part.simplified(), Qt::ElideRight, avail);
        p.drawText(QRectF(x, y, avail, sm.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece);
        x += sm.horizontalAdvance(piece) + kSubtitleGap;
    }
}

void ClipboardRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (actions_.hover)
        actions_.hover();
}

void ClipboardRow::use()
{
    if (actions_.use)
        actions_.use();
}

void ClipboardRow::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is held clears the flag, so that left release no
    // longer counts as a click.
    pressed_ = event->button() == Qt::LeftButton;
}

void ClipboardRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared on every release, so one press can give at most one use. A release outside the
    // rounded shape, even in a corner of the rectangle, does nothing.
    const bool wasPressed = std::exchange(pressed_, false);
    if (wasPressed && event->button() == Qt::LeftButton
        && RoundedRect::continuous(rect(), kRadius).contains(event->position()))
        use();
}

void ClipboardRow::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu belongs to no row: what it chooses may rebuild the list. The chosen action runs once
    // the menu's own loop has ended, from the event queue, so nothing it does can destroy a widget
    // whose event is still being handled.
    QMenu menu;
    QAction* copyAgain = menu.addAction(QStringLiteral("Copy Again"));
    QAction* pin = menu.addAction(item_.pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"));
    menu.addSeparator();
    QAction* remove = menu.addAction(QStringLiteral("Delete"));
    // The menu's loop handles other events, so the row may be destroyed before exec returns. No
    // member may be touched until this pointer has been tested.
    QPointer<ClipboardRow> self(this);
    menuRunning_ = true;
    QAction* chosen = menu.exec(event->globalPos());
    if (!self)
        return;
    menuRunning_ = false;
    // Stays empty when the menu is dismissed, because exec then returns null and matches none of
    // the three.
    std::function<void()> action;
    if (chosen == copyAgain)
        action = actions_.use;
    else if (chosen == pin)
        action = actions_.pin;
    else if (chosen == remove)
        action = actions_.remove;
    // Queued before the deletion below, so the choice still runs on a row released while its menu
    // was open. In the opposite order the deletion would come first and drop the call.
    if (action)
        QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
    if (released_)
        deleteLater();
}
