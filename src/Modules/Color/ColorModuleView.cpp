/*
 * Shows one colour with its three text values above the favourite and recent shelves, and turns
 * clicks into picks, copies and favourite changes. A pick or a swatch click goes through
 * setCurrent to refresh, which updates the widgets, lays them out and reports the new height. A
 * changed list takes a longer way: the service's signal queues rebuildShelves, which makes the
 * shelves anew and ends in the same refresh. Scrolling or resizing a shelf just exchanges the
 * swatches that have come into or gone out of view.
 */
#include "Modules/Color/ColorModuleView.h"

#include "Core/ButtonLabel.h"
#include "Core/EffectiveScheme.h"
#include "Core/FilledButton.h"
#include "Core/GlyphButton.h"
#include "Core/Motion.h"
#include "Core/Palette.h"
#include "Core/KitAccessibility.h"
#include "Core/SoftButton.h"
#include "Core/GlassScroll.h"
#include "Modules/Color/ColorService.h"
#include "Modules/Color/ColorViewParts.h"
#include "Modules/Color/Swatch.h"
#include "Modules/ModuleChrome.h"
#include "Platform/Feedback.h"
#include "Platform/Pasteboard.h"
#include "Services/SettingsStore.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

using namespace ColorViewMetrics;

namespace {

constexpr double kPickerHeight = 150;
constexpr double kReadoutHeight = 182;
constexpr double kShelfRow = 48;
constexpr double kShelfSpacing = 8;
constexpr double kShelvesAround = 24;
constexpr double kShelvesTop = 10;
constexpr double kSidePadding = 16;
constexpr double kDividerInset = 14;
constexpr double kTitleGap = 5;
// The 6 is the gap between neighbouring swatches; rebuildShelves subtracts the same 6 once, as the
// last swatch has no gap after it.
constexpr double kSwatchPitch = Swatch::kSize + 6;
constexpr double kShelfPadding = 5;
// A row of more swatches than fit fades out at the end where more of it lies.
constexpr double kShelfFade = 16;

// The order matters: a label's index here is also the index of its row in rows_ and of its glyph
// in glyphs_.
const QStringList& rowLabels()
{
    static const QStringList labels{QStringLiteral("HEX"), QStringLiteral("RGB"), QStringLiteral("HSL")};
    return labels;
}

int px(double v)
{
    return int(std::lround(v));
}

} // namespace

// The content area; it draws the divider above the shelves.
class ColorModuleView::Content final : public QWidget {
public:
    using QWidget::QWidget;
    // Set by layoutContent, which then asks for a repaint; empty while no shelf is shown, and then
    // nothing is drawn.
    std::optional<double> dividerY;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!dividerY)
            return;
        QPainter p(this);
        QColor c = Palette::semantic(Palette::Semantic::separator, EffectiveScheme::of(this));
        c.setAlphaF(c.alphaF() * 0.5f);
        p.fillRect(QRectF(kDividerInset, *dividerY, width() - 2 * kDividerInset, 1), c);
    }
};

// One shelf: its title over a row of swatches that scrolls sideways without indicators. Only the
// swatches in view (and a few either side) exist: a stored list may hold a hundred thousand colours.
struct ColorModuleView::Shelf {
    QString title;
    QList<SampledColor> colors;
    QWidget* box = nullptr;
    QScrollArea* scroll = nullptr;
    QWidget* host = nullptr;
    qsizetype first = 0; // the index of swatches.first() in colors
    // Holds a gapless run: swatches[k] shows colors[first + k]. The widgets belong to their Qt
    // parents, so destroying a Shelf does not delete them; rebuildShelves disposes of the box
    // itself.
    QList<Swatch*> swatches;
};

ColorModuleView::ColorModuleView(std::function<void()> onBack, ColorService& service, SettingsStore& settings,
                                 Haptics& haptics, Pasteboard& pasteboard, Clock& clock, QWidget* parent)
    : QWidget(parent),
      service_(service),
      settings_(settings),
      haptics_(haptics),
      pasteboard_(pasteboard),
      clock_(clock)
{
    setAttribute(Qt::WA_TranslucentBackground);
    chrome_ = new ModuleChrome(VarekModule::color, std::move(onBack), settings, this);

    content_ = new Content;
    content_->setAttribute(Qt::WA_TranslucentBackground);
    picker_ = new ColorPicker(content_);
    connect(picker_->button, &QAbstractButton::clicked, this, &ColorModuleView::pick);

    readout_ = new QWidget(content_);
    readout_->setAttribute(Qt::WA_TranslucentBackground);
    bigSwatch_ = new ColorBigSwatch(readout_);
    for (const QString& label : rowLabels()) {
        auto* row = new SoftButton(SoftButtonStyle{7, QMarginsF(7, 4, 7, 4)}, ButtonLabel(), readout_);
        row->setObjectName(label);
        row->setAccessibleName(label);
        // Shared between glyphs_, which updateRows animates, and the row's label, which is given
        // the same glyph. Each animation step repaints the row.
        auto glyph = std::make_shared<ColorCopyGlyph>();
        glyph->amount.setOnChange([row] { row->update(); });
        glyphs_.push_back(std::move(glyph));
        connect(row, &QAbstractButton::clicked, this, [this, label] { copy(label); });
        rows_.append(row);
    }
    readoutPick_ = new FilledButton(QStringLiteral("Pick Color"), readout_);
    connect(readoutPick_, &QAbstractButton::clicked, this, &ColorModuleView::pick);
    heart_ = new SoftButton(SoftButtonStyle{8, QMarginsF()}, colorHeartLabel(false), readout_);
    connect(heart_, &QAbstractButton::clicked, this, &ColorModuleView::toggleFavoriteOfCurrent);
    chrome_->setContent(content_);

    eyedropper_ = new GlyphButton(QStringLiteral("eyedropper"), QStringLiteral("Pick another color"), false,
                                  [this] { pick(); });
    eyedropper_->setSettings(&settings);
    chrome_->setActions(eyedropper_);

    connect(&service_, &ColorService::recentsChanged, this, &ColorModuleView::listsChanged);
    connect(&service_, &ColorService::favoritesChanged, this, &ColorModuleView::listsChanged);
    // layoutContent depends on the size of content_, which the chrome sets, so the view watches
    // for its resize events.
    content_->installEventFilter(this);
    // Comes last because it ends in refresh, which touches the picker, the readout, the rows, the
    // heart and the eyedropper.
    rebuildShelves();
}

ColorModuleView::~ColorModuleView() = default;

// A readout with both shelves takes 182 + 2 * 48 + 8 + 24 = 310; the picker with one shelf takes
// 150 + 48 + 24 = 222.
double ColorModuleView::colorHeight(bool hasCurrent, bool hasFavorites, bool hasRecents)
{
    const int rows = int(hasFavorites) + int(hasRecents);
    double height = hasCurrent ? kReadoutHeight : kPickerHeight;
    // Without this test, zero rows would still add -8 + 24 = 16.
    if (rows > 0)
        height += rows * kShelfRow + (rows - 1) * kShelfSpacing + kShelvesAround;
    return height;
}

// Asks the service's lists, not shelves_, which lag behind until the queued rebuild. After a first
// pick with no favourites, the height reported is therefore 182 + 48 + 24 = 254 at once, before
// the Recent shelf exists.
double ColorModuleView::colorHeight() const
{
    return colorHeight(current_.has_value(), !service_.favorites().isEmpty(), !service_.recents().isEmpty());
}

double ColorModuleView::publishedHeight() const
{
    return colorHeight() + ModuleChrome::kFrameHeight;
}

QColor ColorModuleView::hexLabelColor(const SampledColor& color)
{
    // A luma of exactly 0.6 still gets the white label.
    return color.luma() > 0.6 ? Palette::black(0.55) : Palette::white(0.72);
}

QWidget* ColorModuleView::picker() const
{
    return picker_;
}

FilledButton* ColorModuleView::pickButton() const
{
    return current_ ? readoutPick_ : picker_->button;
}

// The label must match exactly; an unknown one gives null.
SoftButton* ColorModuleView::valueRow(const QString& label) const
{
    const qsizetype i = rowLabels().indexOf(label);
    return i < 0 ? nullptr : rows_[i];
}

// Gives the swatches that exist at the moment, which for a long list is just the part around the
// visible window.
QList<Swatch*> ColorModuleView::shelf(const QString& title) const
{
    for (const auto& s : shelves_)
        if (s->title == title)
            return s->swatches;
    return {};
}

// Any label other than HEX and RGB yields the HSL text. Without a current colour the value is
// empty, which updateRows relies on for the hidden rows.
QString ColorModuleView::valueOf(const QString& label) const
{
    if (!current_)
        return {};
    if (label == QLatin1String("HEX"))
        return current_->hex();
    if (label == QLatin1String("RGB"))
        return current_->rgbString();
    return current_->hslString();
}

void ColorModuleView::pick()
{
    // The answer comes through a callback that may run after the view is gone, so it holds a
    // guarded pointer and not a bare this.
    QPointer<ColorModuleView> self(this);
    service_.sample([self](std::optional<SampledColor> color) {
        // A cancel leaves the readout as it was.
        if (self && color)
            Motion::withAnimation(Motion::glide(), [&] { self->setCurrent(color); });
    });
}

void ColorModuleView::copyToPasteboard(const QString& text)
{
    // Written straight to the pasteboard, so the clipboard history records it like any other copy.
    pasteboard_.clear();
    pasteboard_.writeString(text);
}

// Does nothing without a current colour, so the pasteboard is not cleared for an empty value.
void ColorModuleView::copy(const QString& label)
{
    if (!current_)
        return;
    copyToPasteboard(valueOf(label));
    Motion::withAnimation(Motion::quick(), [&] { setCopied(label); });
    if (settings_.hapticFeedback())
        haptics_.perform();
    // Drops the handles of finished tasks, so the vector does not grow with every copy.
    std::erase_if(checkMarkTasks_, [](const TaskHandle& t) { return !t.isActive(); });
    checkMarkTasks_.push_back(clock_.after(kCheckMarkSeconds, [this, label] {
        // The mark may have moved on by now. With HEX copied at 0 s and RGB at 1 s, the first task
        // finds RGB at 1.4 s and leaves it; the second clears it at 2.4 s.
        if (copied_ == label)
            Motion::withAnimation(Motion::fade(), [&] { setCopied(std::nullopt); });
    }));
}

void ColorModuleView::toggleFavoriteOfCurrent()
{
    if (!current_)
        return;
    // The heart is not touched here: the service's favoritesChanged leads to a rebuild, whose
    // refresh sets its label and tooltip.
    service_.toggleFavorite(*current_);
    if (settings_.hapticFeedback())
        haptics_.perform();
}

QMenu* ColorModuleView::swatchMenu(const SampledColor& color, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // The actions carry the colour by value, so they do not depend on the swatch. These copies set
    // no check mark, since they need not concern the readout's colour.
    menu->addAction(QStringLiteral("Copy HEX"), this, [this, color] { copyToPasteboard(color.hex()); });
    menu->addAction(QStringLiteral("Copy RGB"), this, [this, color] { copyToPasteboard(color.rgbString()); });
    menu->addAction(QStringLiteral("Copy HSL"), this, [this, color] { copyToPasteboard(color.hslString()); });
    menu->addSeparator();
    const QString toggle = service_.isFavorite(color) ? QStringLiteral("Remove from Favorites")
                                                      : QStringLiteral("Add to Favorites");
    // The shelves are rebuilt from a queued call, never under the running menu.
    menu->addAction(toggle, this, [this, color] { service_.toggleFavorite(color); });
    return menu;
}

// An equal colour changes nothing, so clicking the swatch already shown causes no new layout or
// height report.
void ColorModuleView::setCurrent(std::optional<SampledColor> color)
{
    if (color == current_)
        return;
    current_ = color;
    refresh();
}

void ColorModuleView::setCopied(std::optional<QString> label)
{
    if (label == copied_)
        return;
    copied_ = std::move(label);
    updateRows();
}

// Several changes before the event loop runs again lead to a single rebuild. The delay also lets a
// swatch's or menu's handler that caused the change finish before its widgets are replaced.
void ColorModuleView::listsChanged()
{
    if (rebuildPending_)
        return;
    rebuildPending_ = true;
    QMetaObject::invokeMethod(this, &ColorModuleView::rebuildShelves, Qt::QueuedConnection);
}

void ColorModuleView::rebuildShelves()
{
    // Cleared first, so a change arriving from here on queues another rebuild.
    rebuildPending_ = false;
    for (const auto& s : shelves_) {
        // deleteLater leaves the old box alive until the event loop gets to it; hiding keeps it
        // from showing among the new shelves meanwhile.
        s->box->hide();
        s->box->deleteLater();
    }
    shelves_.clear();
    const std::pair<QString, QList<SampledColor>> lists[] = {{QStringLiteral("Favorites"), service_.favorites()},
                                                              {QStringLiteral("Recent"), service_.recents()}};
    for (const auto& [title, colors] : lists) {
        // An empty list gets no shelf, matching colorHeight, which counts the non-empty lists.
        if (colors.isEmpty())
            continue;
        auto shelf = std::make_unique<Shelf>();
        shelf->title = title;
        shelf->box = new QWidget(content_);
        shelf->box->setAttribute(Qt::WA_TranslucentBackground);
        new ColorShelfTitle(title, shelf->box);
        const GlassScroll glass = makeGlassScroll(shelf->box);
        shelf->scroll = glass.area;
        shelf->host = glass.host;
        shelf->colors = colors;
        scrollSideways(shelf->scroll, kShelfFade);
        // The host is as wide as the whole list although few swatches exist, so the scroll range
        // is right from the start. Three colours take 5 + 3 * kSize + 2 * 6 + 5.
        shelf->host->resize(px(2 * kShelfPadding + colors.size() * kSwatchPitch - 6),
                            px(2 * kShelfPadding + Swatch::kSize));
        // Moving the unique_ptr into shelves_ leaves the Shelf at its address, so this pointer
        // stays good for as long as the vector holds it.
        Shelf* raw = shelf.get();
        connect(shelf->scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, raw] {
            if (placeSwatches(*raw))
                markCurrent(*raw);
        });
        // A wider viewport shows more of the row without any scrolling; eventFilter then places
        // the missing swatches.
        shelf->scroll->viewport()->installEventFilter(this);
        placeSwatches(*shelf);
        shelf->box->show();
        shelves_.push_back(std::move(shelf));
    }
    // Needed even when no shelf was made: the heart, the divider and the reported height may have
    // changed as well.
    refresh();
}

void ColorModuleView::updateRows()
{
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const QString& label = rowLabels()[i];
        const std::shared_ptr<ColorCopyGlyph>& glyph = glyphs_[size_t(i)];
        // Restarts the animation just for a row whose mark appears or goes. It runs from 0 to 1
        // both ways; the copied flag tells which. An empty copied_ equals no label.
        if (glyph->copied != (copied_ == label)) {
            glyph->copied = copied_ == label;
            glyph->amount.jumpTo(0);
            glyph->amount.animateTo(1, Motion::quick());
        }
        rows_[i]->setLabel(colorValueLabel(label, valueOf(label), i == 0, glyph));
        KitAccessibility::setValue(rows_[i], valueOf(label));
    }
}

// The order counts: the rows get their texts before layoutContent, which reads their size hints.
// The hidden readout's swatch and heart keep their old contents while there is no colour.
void ColorModuleView::refresh()
{
    picker_->setVisible(!current_);
    readout_->setVisible(current_.has_value());
    eyedropper_->setVisible(current_.has_value());
    if (current_) {
        bigSwatch_->setColor(*current_);
        const bool favorite = service_.isFavorite(*current_);
        heart_->setLabel(colorHeartLabel(favorite));
        heart_->setToolTip(favorite ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites"));
    }
    updateRows();
    for (const auto& s : shelves_)
        markCurrent(*s);
    layoutContent();
    chrome_->reportContentHeight(publishedHeight());
}

void ColorModuleView::layoutContent()
{
    const double w = content_->width();
    const double h = content_->height();
    const bool hasShelves = !shelves_.empty();
    const int rows = int(shelves_.size());
    const double shelvesHeight = hasShelves ? rows * kShelfRow + (rows - 1) * kShelfSpacing + kShelvesAround : 0;
    // The shelves keep to the bottom and spare height goes to the upper part. For a readout with
    // two shelves, shelvesHeight is 128: a height of 310 gives top 182 and 350 gives 222, while
    // 200 still gives 182, so the shelves run past the bottom and do not cover the readout.
    const double top = std::max(current_ ? kReadoutHeight : kPickerHeight, h - shelvesHeight);
    const QRect upper(0, 0, px(w), px(top));
    picker_->setGeometry(upper);
    readout_->setGeometry(upper);

    // Readout: the swatch, the rows with the buttons under them, centred on one another vertically.
    double rowsHeight = 0;
    for (SoftButton* r : rows_)
        rowsHeight += r->sizeHint().height();
    // Two gaps of 4 between the three rows.
    rowsHeight += 2 * 4;
    const QSize pickSize = readoutPick_->sizeHint();
    const double buttonsHeight = std::max<double>(pickSize.height(), kHeartFrame);
    const double stackHeight = rowsHeight + 6 + buttonsHeight;
    // The taller of swatch and stack fills itemsHeight, and the other is centred within it.
    const double itemsHeight = std::max(kBigSwatch, stackHeight);
    const double y0 = (top - itemsHeight) / 2;
    bigSwatch_->move(px(kSidePadding), px(y0 + (itemsHeight - kBigSwatch) / 2));
    const double x = kSidePadding + kBigSwatch + 16;
    double y = y0 + (itemsHeight - stackHeight) / 2;
    for (SoftButton* r : rows_) {
        r->setGeometry(px(x), px(y), r->sizeHint().width(), r->sizeHint().height());
        y += r->sizeHint().height() + 4;
    }
    // The loop has left 4 under the last row; the buttons are to stand 6 below it, as counted in
    // stackHeight.
    y += 6 - 4;
    readoutPick_->setGeometry(px(x), px(y + (buttonsHeight - pickSize.height()) / 2), pickSize.width(), pickSize.height());
    heart_->setGeometry(px(x + pickSize.width() + 6), px(y + (buttonsHeight - kHeartFrame) / 2), int(kHeartFrame),
                        int(kHeartFrame));

    content_->dividerY = hasShelves ? std::optional<double>(top) : std::nullopt;
    // Starts below the divider, which is 1 high. Of the 24 around the shelves, 1 + 10 lie above
    // the first, leaving 13 under the last.
    double sy = top + 1 + kShelvesTop;
    for (const auto& s : shelves_) {
        // The scrolling row reaches 5 past the shelf's sides, so the rings at its ends are not cut.
        const int inset = px(kSidePadding - kShelfPadding);
        // The inset is 16 - 5 = 11, so a content width of 400 gives a box of 378; the title, 5
        // further in, lines up with the side padding of 16.
        s->box->setGeometry(inset, px(sy), std::max(0, px(w) - 2 * inset), px(kShelfRow));
        // No pointer to the title is kept, so every direct child except the scroll area gets the
        // title's place. Another widget added to the box would land on top of it.
        const QList<QWidget*> children = s->box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* c : children)
            if (c != s->scroll)
                c->setGeometry(px(kShelfPadding), 0, std::max(0, s->box->width() - px(2 * kShelfPadding)),
                               px(kTitleHeight));
        s->scroll->setGeometry(0, px(kTitleHeight + kTitleGap), s->box->width(), px(2 * kShelfPadding + Swatch::kSize));
        sy += kShelfRow + kShelfSpacing;
    }
    content_->update();
}

void ColorModuleView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A view without a colour opens on the newest recent one, with no transition from the picker.
    // A colour already chosen stays when the view is shown again.
    if (!current_ && !service_.recents().isEmpty())
        Motion::withoutAnimation([&] { setCurrent(service_.recents().first()); });
}

void ColorModuleView::resizeEvent(QResizeEvent*)
{
    chrome_->setGeometry(rect());
}

bool ColorModuleView::placeSwatches(Shelf& shelf)
{
    // The window of swatches that can be seen, with a few more either side for a smooth scroll.
    constexpr qsizetype kSpare = 4;
    // At least 16 pitches are counted, so a shelf not yet laid out, whose viewport may still be
    // narrow, already gets a useful number of swatches.
    const int viewport = std::max(shelf.scroll->viewport()->width(), px(kSwatchPitch * 16));
    const int offset = shelf.scroll->horizontalScrollBar()->value();
    const qsizetype n = shelf.colors.size();
    // With a pitch of whole pixels, an offset of 10 pitches and a viewport of 16, first is 10 - 4
    // = 6 and end is 26 + 1 + 4 = 31, exclusive. Both are clamped to the list, so a list of 20
    // colours ends at 20.
    const qsizetype first = std::clamp<qsizetype>(qsizetype(offset / px(kSwatchPitch)) - kSpare, 0, n);
    const qsizetype end = std::clamp<qsizetype>(qsizetype((offset + viewport) / px(kSwatchPitch)) + 1 + kSpare, first, n);
    // Most small scroll steps stay within the same window; false tells the caller that no swatch
    // needs marking.
    if (first == shelf.first && end == shelf.first + shelf.swatches.size())
        return false;
    QList<Swatch*> kept;
    QWidget* focused = QApplication::focusWidget();
    for (qsizetype k = 0; k < shelf.swatches.size(); ++k) {
        const qsizetype i = shelf.first + k;
        if (i >= first && i < end) {
            kept.append(shelf.swatches[k]);
        } else {
            // Hiding the focused swatch would hand the focus on to one the row then scrolls back to.
            if (focused == shelf.swatches[k])
                focused->clearFocus();
            shelf.swatches[k]->hide();
            shelf.swatches[k]->deleteLater();
        }
    }
    // The old and new windows are both gapless, so what is kept is one run. Going from 10..34 to
    // 6..30 keeps 10..30 and makes 6..9. With no overlap, keptFirst is end and the loop below
    // reuses nothing.
    const qsizetype keptFirst = kept.isEmpty() ? end : std::max(first, shelf.first);
    QList<Swatch*> placed;
    for (qsizetype i = first; i < end; ++i) {
        if (i >= keptFirst && i < keptFirst + kept.size()) {
            placed.append(kept[i - keptFirst]);
            continue;
        }
        const SampledColor c = shelf.colors[i];
        auto* swatch = new Swatch(c, shelf.host);
        // The place follows from the index in the whole list, so a swatch keeps it while the
        // window moves. The widget begins kRingOutset before the swatch proper, leaving room for
        // the ring.
        swatch->move(px(kShelfPadding + double(i) * kSwatchPitch - Swatch::kRingOutset),
                     px(kShelfPadding - Swatch::kRingOutset));
        // A click just shows the colour in the readout; it does not move it to the front of the
        // recents.
        connect(swatch, &QAbstractButton::clicked, this,
                [this, c] { Motion::withAnimation(Motion::quick(), [&] { setCurrent(c); }); });
        connect(swatch, &Swatch::menuRequested, this, [this, c, swatch](const QPoint& at) {
            QMenu* menu = swatchMenu(c, swatch);
            menu->exec(at);
            menu->deleteLater();
        });
        // A child added to a parent that is already visible stays hidden until it is shown.
        swatch->show();
        placed.append(swatch);
    }
    // Both change together, since the next call reads the old window from first and the number of
    // swatches.
    shelf.first = first;
    shelf.swatches = std::move(placed);
    return true;
}

// Swatches made by placeSwatches carry no mark yet, so this follows whenever it returns true.
// Every equal colour is marked, which can be one in each shelf.
void ColorModuleView::markCurrent(Shelf& shelf)
{
    for (Swatch* w : shelf.swatches)
        w->setCurrent(current_ && *current_ == w->color());
}

bool ColorModuleView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::Resize)
        layoutContent();
    // Setting the scroll area's geometry in layoutContent can resize its viewport and so lead
    // here. The event is passed on to the base class, so the watched widget still handles it.
    if (event->type() == QEvent::Resize) {
        for (const auto& s : shelves_)
            if (watched == s->scroll->viewport() && placeSwatches(*s))
                markCurrent(*s);
    }
    return QWidget::eventFilter(watched, event);
}
