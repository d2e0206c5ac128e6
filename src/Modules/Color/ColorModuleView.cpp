#include "Modules/Color/ColorModuleView.h"

#include "Core/ButtonLabel.h"
#include "Core/EffectiveScheme.h"
#include "Core/FilledButton.h"
#include "Core/GlyphButton.h"
#include "Core/Motion.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/ShadowEffect.h"
#include "Core/SoftButton.h"
#include "Core/TextStyle.h"
#include "Core/Theme.h"
#include "Modules/Color/ColorService.h"
#include "Modules/Color/Swatch.h"
#include "Modules/ModuleChrome.h"
#include "Platform/Feedback.h"
#include "Platform/Pasteboard.h"
#include "Platform/Symbols.h"
#include "Services/SettingsStore.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

constexpr double kPickerHeight = 150;
constexpr double kReadoutHeight = 182;
constexpr double kShelfRow = 48;
constexpr double kShelfSpacing = 8;
constexpr double kShelvesAround = 24;
constexpr double kShelvesTop = 10;
constexpr double kSidePadding = 16;
constexpr double kDividerInset = 14;
constexpr double kBigSwatch = 104;
constexpr double kRowWidth = 208;
constexpr double kRowLabelWidth = 30;
constexpr double kRowSpacing = 10;
constexpr double kCopyGlyph = 9.5;
constexpr double kHeartFrame = 26;
constexpr double kTitleHeight = 11;
constexpr double kTitleGap = 5;
constexpr double kSwatchPitch = Swatch::kSize + 6;
constexpr double kShelfPadding = 5;

const QStringList& rowLabels()
{
    static const QStringList labels{QStringLiteral("HEX"), QStringLiteral("RGB"), QStringLiteral("HSL")};
    return labels;
}

int px(double v)
{
    return int(std::lround(v));
}

void makeTransparent(QScrollArea* area)
{
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
}

} // namespace

// The content area; it draws the divider above the shelves.
class ColorModuleView::Content final : public QWidget {
public:
    using QWidget::QWidget;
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

// The readout's large square of the colour, its hex value in a corner.
class ColorModuleView::BigSwatch final : public QWidget {
public:
    explicit BigSwatch(QWidget* parent) : QWidget(parent), shadow_(new ShadowEffect(this))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(int(kBigSwatch), int(kBigSwatch));
        setGraphicsEffect(shadow_);
    }
    void setColor(const SampledColor& color)
    {
        color_ = color;
        QColor glow = color.toColor();
        glow.setAlphaF(0.35f);
        shadow_->setShadow(glow, 12, QPointF(0, 4));
        update();
    }
    const SampledColor& color() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        p.fillPath(RoundedRect::continuous(r, 14), color_.toColor());
        p.strokePath(RoundedRect::continuousInset(r, 14, 0.375), QPen(Palette::black(0.14), 0.75));
        const QFont font = Theme::Font::monospaced(10, QFont::DemiBold);
        p.setFont(font);
        p.setPen(hexLabelColor(color_));
        p.drawText(r.adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, color_.hex());
    }

private:
    ShadowEffect* shadow_;
    SampledColor color_;
};

// The invitation to pick: the eyedropper, one line and the button, centred in whatever height it has.
class ColorModuleView::Picker final : public QWidget {
public:
    static inline const QString message = QStringLiteral("Pick a color from anywhere on your screen");

    explicit Picker(QWidget* parent) : QWidget(parent), button(new FilledButton(QStringLiteral("Pick Color"), this))
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    FilledButton* button;

    struct Layout {
        QRectF symbol, text, button;
    };
    Layout layout() const
    {
        const double box = Symbols::boxSize(20);
        const QSizeF text(std::ceil(QFontMetricsF(Theme::Font::caption()).horizontalAdvance(message)),
                          std::ceil(QFontMetricsF(Theme::Font::caption()).height()));
        const QSizeF b = button->sizeHint();
        const double total = box + 14 + text.height() + 14 + b.height();
        const double top = std::max(0.0, (height() - total) / 2);
        const double cx = width() / 2.0;
        return {QRectF(cx - box / 2, top, box, box), QRectF(cx - text.width() / 2, top + box + 14, text.width(), text.height()),
                QRectF(cx - b.width() / 2, top + box + 14 + text.height() + 14, b.width(), b.height())};
    }

protected:
    void resizeEvent(QResizeEvent*) override { button->setGeometry(layout().button.toAlignedRect()); }
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = EffectiveScheme::of(this);
        const Layout l = layout();
        QPainter p(this);
        Symbols::draw(p, l.symbol.center(), QStringLiteral("eyedropper"), 20, QFont::Light,
                      Palette::tone(Palette::Tone::faint, scheme));
        p.setFont(Theme::Font::caption());
        p.setPen(Palette::tone(Palette::Tone::medium, scheme));
        p.drawText(l.text, Qt::AlignCenter | Qt::TextSingleLine, message);
    }
};

// One shelf: its title over a row of swatches that scrolls sideways without indicators.
struct ColorModuleView::Shelf {
    QString title;
    QWidget* box = nullptr;
    QScrollArea* scroll = nullptr;
    QWidget* host = nullptr;
    QList<Swatch*> swatches;
};

namespace {

// The shelf's title, in the section-label style.
class ShelfTitle final : public QWidget {
public:
    ShelfTitle(const QString& title, QWidget* parent) : QWidget(parent), title_(title)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        sectionLabelStyle(EffectiveScheme::of(this))
            .draw(p, QRectF(0, 0, width(), kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter, title_);
    }

private:
    QString title_;
};

ButtonLabel valueLabel(const QString& label, const QString& value, bool emphasized,
                       const std::shared_ptr<ColorModuleView::GlyphSwap>& glyph)
{
    const QFont valueFont = emphasized ? Theme::Font::monoLarge() : Theme::Font::mono();
    const double height = std::ceil(std::max({QFontMetricsF(valueFont).height(),
                                              QFontMetricsF(Theme::Font::micro()).height(),
                                              Symbols::boxSize(kCopyGlyph)}));
    return {QSizeF(kRowWidth, height), [=](QPainter& p, const QRectF& r, ColorScheme scheme) {
                p.save();
                p.setFont(Theme::Font::micro());
                p.setPen(Palette::tone(Palette::Tone::faint, scheme));
                p.drawText(QRectF(r.left(), r.top(), kRowLabelWidth, r.height()),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
                p.setFont(valueFont);
                p.setPen(Palette::tone(Palette::Tone::strong, scheme));
                const double x = r.left() + kRowLabelWidth + kRowSpacing;
                const double box = Symbols::boxSize(kCopyGlyph);
                p.drawText(QRectF(x, r.top(), r.right() - x - box - 6 - kRowSpacing, r.height()),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, value);
                // The glyph is replaced with a quick shrink-and-fade of the old one into the new one.
                const QPointF centre(r.right() - box / 2, r.center().y());
                const double amount = std::clamp(glyph->amount.value(), 0.0, 1.0);
                for (const bool copied : {!glyph->copied, glyph->copied}) {
                    const double shown = copied == glyph->copied ? amount : 1 - amount;
                    if (shown <= 0.01)
                        continue;
                    const QColor tint = copied ? Palette::semantic(Palette::Semantic::green, scheme)
                                               : Palette::tone(Palette::Tone::faint, scheme);
                    p.save();
                    p.setOpacity(shown);
                    p.translate(centre);
                    p.scale(0.6 + 0.4 * shown, 0.6 + 0.4 * shown);
                    Symbols::draw(p, QPointF(), copied ? QStringLiteral("checkmark") : QStringLiteral("square.on.square"),
                                  kCopyGlyph, QFont::DemiBold, tint);
                    p.restore();
                }
                p.restore();
            }};
}

ButtonLabel heartLabel(bool favorite)
{
    const ColorPair color = favorite ? ColorPair{Theme::accentVivid, Theme::accentVivid} : Palette::tone(Palette::Tone::medium);
    return ButtonLabel::symbol(favorite ? QStringLiteral("heart.fill") : QStringLiteral("heart"), 11, QFont::Medium,
                               color, QSizeF(kHeartFrame, kHeartFrame));
}

} // namespace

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
    picker_ = new Picker(content_);
    connect(picker_->button, &QAbstractButton::clicked, this, &ColorModuleView::pick);

    readout_ = new QWidget(content_);
    readout_->setAttribute(Qt::WA_TranslucentBackground);
    bigSwatch_ = new BigSwatch(readout_);
    for (const QString& label : rowLabels()) {
        auto* row = new SoftButton(SoftButtonStyle{7, QMarginsF(7, 4, 7, 4)}, ButtonLabel(), readout_);
        row->setObjectName(label);
        auto glyph = std::make_shared<GlyphSwap>();
        glyph->amount.setOnChange([row] { row->update(); });
        glyphs_.push_back(std::move(glyph));
        connect(row, &QAbstractButton::clicked, this, [this, label] { copy(label); });
        rows_.append(row);
    }
    readoutPick_ = new FilledButton(QStringLiteral("Pick Color"), readout_);
    connect(readoutPick_, &QAbstractButton::clicked, this, &ColorModuleView::pick);
    heart_ = new SoftButton(SoftButtonStyle{8, QMarginsF()}, heartLabel(false), readout_);
    connect(heart_, &QAbstractButton::clicked, this, &ColorModuleView::toggleFavoriteOfCurrent);
    chrome_->setContent(content_);

    eyedropper_ = new GlyphButton(QStringLiteral("eyedropper"), QStringLiteral("Pick another color"), false,
                                  [this] { pick(); });
    eyedropper_->setSettings(&settings);
    chrome_->setActions(eyedropper_);

    connect(&service_, &ColorService::recentsChanged, this, &ColorModuleView::listsChanged);
    connect(&service_, &ColorService::favoritesChanged, this, &ColorModuleView::listsChanged);
    content_->installEventFilter(this);
    rebuildShelves();
}

ColorModuleView::~ColorModuleView() = default;

double ColorModuleView::colorHeight(bool hasCurrent, bool hasFavorites, bool hasRecents)
{
    const int rows = int(hasFavorites) + int(hasRecents);
    double height = hasCurrent ? kReadoutHeight : kPickerHeight;
    if (rows > 0)
        height += rows * kShelfRow + (rows - 1) * kShelfSpacing + kShelvesAround;
    return height;
}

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

SoftButton* ColorModuleView::valueRow(const QString& label) const
{
    const qsizetype i = rowLabels().indexOf(label);
    return i < 0 ? nullptr : rows_[i];
}

QList<Swatch*> ColorModuleView::shelf(const QString& title) const
{
    for (const auto& s : shelves_)
        if (s->title == title)
            return s->swatches;
    return {};
}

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

void ColorModuleView::copy(const QString& label)
{
    if (!current_)
        return;
    copyToPasteboard(valueOf(label));
    Motion::withAnimation(Motion::quick(), [&] { setCopied(label); });
    if (settings_.hapticFeedback())
        haptics_.perform();
    std::erase_if(checkMarkTasks_, [](const TaskHandle& t) { return !t.isActive(); });
    checkMarkTasks_.push_back(clock_.after(kCheckMarkSeconds, [this, label] {
        if (copied_ == label)
            Motion::withAnimation(Motion::fade(), [&] { setCopied(std::nullopt); });
    }));
}

void ColorModuleView::toggleFavoriteOfCurrent()
{
    if (!current_)
        return;
    service_.toggleFavorite(*current_);
    if (settings_.hapticFeedback())
        haptics_.perform();
}

QMenu* ColorModuleView::swatchMenu(const SampledColor& color, QWidget* parent)
{
    auto* menu = new QMenu(parent);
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

void ColorModuleView::listsChanged()
{
    if (rebuildPending_)
        return;
    rebuildPending_ = true;
    QMetaObject::invokeMethod(this, &ColorModuleView::rebuildShelves, Qt::QueuedConnection);
}

void ColorModuleView::rebuildShelves()
{
    rebuildPending_ = false;
    for (const auto& s : shelves_) {
        s->box->hide();
        s->box->deleteLater();
    }
    shelves_.clear();
    const std::pair<QString, QList<SampledColor>> lists[] = {{QStringLiteral("Favorites"), service_.favorites()},
                                                              {QStringLiteral("Recent"), service_.recents()}};
    for (const auto& [title, colors] : lists) {
        if (colors.isEmpty())
            continue;
        auto shelf = std::make_unique<Shelf>();
        shelf->title = title;
        shelf->box = new QWidget(content_);
        shelf->box->setAttribute(Qt::WA_TranslucentBackground);
        new ShelfTitle(title, shelf->box);
        shelf->scroll = new QScrollArea(shelf->box);
        makeTransparent(shelf->scroll);
        shelf->host = new QWidget;
        shelf->host->setAttribute(Qt::WA_TranslucentBackground);
        shelf->scroll->setWidget(shelf->host);
        shelf->host->setAutoFillBackground(false);
        for (qsizetype i = 0; i < colors.size(); ++i) {
            const SampledColor c = colors[i];
            auto* swatch = new Swatch(c, shelf->host);
            swatch->move(px(kShelfPadding + i * kSwatchPitch - Swatch::kRingOutset),
                         px(kShelfPadding - Swatch::kRingOutset));
            connect(swatch, &QAbstractButton::clicked, this,
                    [this, c] { Motion::withAnimation(Motion::quick(), [&] { setCurrent(c); }); });
            connect(swatch, &Swatch::menuRequested, this, [this, c, swatch](const QPoint& at) {
                QMenu* menu = swatchMenu(c, swatch);
                menu->exec(at);
                menu->deleteLater();
            });
            shelf->swatches.append(swatch);
        }
        shelf->host->resize(px(2 * kShelfPadding + colors.size() * kSwatchPitch - 6),
                            px(2 * kShelfPadding + Swatch::kSize));
        shelf->box->show();
        shelves_.push_back(std::move(shelf));
    }
    refresh();
}

void ColorModuleView::updateRows()
{
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const QString& label = rowLabels()[i];
        const std::shared_ptr<GlyphSwap>& glyph = glyphs_[size_t(i)];
        if (glyph->copied != (copied_ == label)) {
            glyph->copied = copied_ == label;
            glyph->amount.jumpTo(0);
            glyph->amount.animateTo(1, Motion::quick());
        }
        rows_[i]->setLabel(valueLabel(label, valueOf(label), i == 0, glyph));
    }
}

void ColorModuleView::refresh()
{
    picker_->setVisible(!current_);
    readout_->setVisible(current_.has_value());
    eyedropper_->setVisible(current_.has_value());
    if (current_) {
        bigSwatch_->setColor(*current_);
        const bool favorite = service_.isFavorite(*current_);
        heart_->setLabel(heartLabel(favorite));
        heart_->setToolTip(favorite ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites"));
    }
    updateRows();
    for (const auto& s : shelves_)
        for (Swatch* w : s->swatches)
            w->setCurrent(current_ && *current_ == w->color());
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
    const double top = std::max(current_ ? kReadoutHeight : kPickerHeight, h - shelvesHeight);
    const QRect upper(0, 0, px(w), px(top));
    picker_->setGeometry(upper);
    readout_->setGeometry(upper);

    // Readout: the swatch, the rows with the buttons under them, centred on one another vertically.
    double rowsHeight = 0;
    for (SoftButton* r : rows_)
        rowsHeight += r->sizeHint().height();
    rowsHeight += 2 * 4;
    const QSize pickSize = readoutPick_->sizeHint();
    const double buttonsHeight = std::max<double>(pickSize.height(), kHeartFrame);
    const double stackHeight = rowsHeight + 6 + buttonsHeight;
    const double itemsHeight = std::max(kBigSwatch, stackHeight);
    const double y0 = (top - itemsHeight) / 2;
    bigSwatch_->move(px(kSidePadding), px(y0 + (itemsHeight - kBigSwatch) / 2));
    const double x = kSidePadding + kBigSwatch + 16;
    double y = y0 + (itemsHeight - stackHeight) / 2;
    for (SoftButton* r : rows_) {
        r->setGeometry(px(x), px(y), r->sizeHint().width(), r->sizeHint().height());
        y += r->sizeHint().height() + 4;
    }
    y += 6 - 4;
    readoutPick_->setGeometry(px(x), px(y + (buttonsHeight - pickSize.height()) / 2), pickSize.width(), pickSize.height());
    heart_->setGeometry(px(x + pickSize.width() + 6), px(y + (buttonsHeight - kHeartFrame) / 2), int(kHeartFrame),
                        int(kHeartFrame));

    content_->dividerY = hasShelves ? std::optional<double>(top) : std::nullopt;
    double sy = top + 1 + kShelvesTop;
    for (const auto& s : shelves_) {
        // The scrolling row reaches 5 past the shelf's sides, so the rings at its ends are not cut.
        const int inset = px(kSidePadding - kShelfPadding);
        s->box->setGeometry(inset, px(sy), std::max(0, px(w) - 2 * inset), px(kShelfRow));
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
    if (!current_ && !service_.recents().isEmpty())
        Motion::withoutAnimation([&] { setCurrent(service_.recents().first()); });
}

void ColorModuleView::resizeEvent(QResizeEvent*)
{
    chrome_->setGeometry(rect());
}

bool ColorModuleView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::Resize)
        layoutContent();
    return QWidget::eventFilter(watched, event);
}
