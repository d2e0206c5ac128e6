#include "Onboarding/ToolTour.h"
#include "Modules/ModuleTexts.h"

#include "Core/EffectiveScheme.h"
#include "Core/FocusRing.h"
#include "Core/Gradient.h"
#include "Core/KitSwitch.h"
#include "Core/Motion.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/SchemeLabel.h"
#include "Onboarding/OnboardingKit.h"
#include "Onboarding/OnboardingView.h"
#include "Platform/Symbols.h"
#include "Services/SettingsStore.h"

#include <QResizeEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The tool's glyph on a black tile with the theme's rim; the same in both appearances.
class ToolTile final : public QWidget {
public:
    ToolTile(NotchTheme theme, QWidget* parent = nullptr) : QWidget(parent), theme_(theme)
    {
        setFixedSize(48, 48);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setSymbol(const QString& symbol)
    {
        symbol_ = symbol;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        p.fillPath(RoundedRect::continuous(box, 11), Qt::black);
        Symbols::draw(p, box.center(), symbol_, 20, QFont::Medium, Palette::white(0.92));
        // The rim takes the dark colours in both appearances because the tile beneath it is always
        // black.
        const auto rim = LinearGradient::evenlySpaced(theme_.colors(ColorScheme::dark), LinearGradient::topLeading,
                                                      LinearGradient::bottomTrailing);
        p.setOpacity(0.65);
        p.setPen(QPen(QBrush(rim.in(box)), 1));
        // Half a point in, so the 1 wide stroke lies wholly inside the widget and is not cut at
        // its edge.
        p.drawPath(RoundedRect::continuousInset(box, 11, 0.5));
    }

private:
    NotchTheme theme_;
    QString symbol_;
};

// A bullet in the theme's glow, level with the first line of its text.
class Bullet final : public QWidget {
public:
    Bullet(NotchTheme theme, QWidget* parent = nullptr) : QWidget(parent), theme_(theme)
    {
        setFixedSize(4, 10);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme_.glow(EffectiveScheme::of(this)));
        // The dot fills the bottom 4 of the widget's 10 points. buildCard() aligns the widget to
        // the top of its row, so the dot's centre sits 8 points below the widget's top.
        p.drawEllipse(QRectF(0, 6, 4, 4));
    }

private:
    NotchTheme theme_;
};

} // namespace

CardVeil::CardVeil(QWidget* card) : QWidget(card)
{
    // The veil lies over the switch too, so clicks must pass through it; otherwise a tool turned
    // off could not be turned on again here.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No layout manages the veil; it learns of the card's new size through this filter.
    card->installEventFilter(this);
    setGeometry(card->rect());
    hide();
}

void CardVeil::setCover(double cover)
{
    cover_ = std::clamp(cover, 0.0, 1.0);
    setVisible(cover_ > 0);
    update();
}

bool CardVeil::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(static_cast<QWidget*>(watched)->rect());
    return QWidget::eventFilter(watched, event);
}

void CardVeil::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setOpacity(cover_);
    // What the window draws behind the card, so the card looks faded into it.
    const OnboardingView* view = nullptr;
    for (const QWidget* w = parentWidget(); w && !view; w = w->parentWidget())
        view = qobject_cast<const OnboardingView*>(w);
    if (view && !view->backdropImage().isNull()) {
        const QImage& image = view->backdropImage();
        const qreal dpr = image.devicePixelRatio();
        const QPoint at = mapTo(view, QPoint(0, 0));
        // The card's place in the view is scaled to image pixels: at ratio 2, a veil at 38, 100
        // reads from 76, 200. Drawn at opacity 0.4, the backdrop leaves 0.6 of the card showing.
        p.drawImage(QRectF(rect()), image, QRectF(QPointF(at) * dpr, QSizeF(size()) * dpr));
        return;
    }
    // Reached when the card is not inside an OnboardingView, or when the view has not painted its
    // backdrop yet.
    const bool dark = EffectiveScheme::of(this) == ColorScheme::dark;
    p.fillRect(rect(), dark ? QColor::fromRgbF(0.037f, 0.036f, 0.04f) : QColor::fromRgbF(0.976f, 0.973f, 0.984f));
}

ToolTourPickerButton::ToolTourPickerButton(VarekModule module, NotchTheme theme, QWidget* parent)
    : QAbstractButton(parent), module_(module), theme_(theme)
{
    setFixedSize(40, 34);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(ModuleTexts::title(module));
    setAccessibleName(ModuleTexts::title(module));
    // A checkable button toggles itself before clicked is emitted, so a click on the selected one
    // unchecks it. pick() then runs showTool(), which sets the check of every button from the
    // model again.
    setCheckable(true);
    selection_.setOnChange([this] { update(); });
}

void ToolTourPickerButton::setSelected(bool selected)
{
    setChecked(selected);
    selection_.set(selected ? 1 : 0);
}

void ToolTourPickerButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = EffectiveScheme::of(this);
    const double s = selection_.value();
    const QRectF box(rect());
    const QColor primary = Palette::semantic(Palette::Semantic::primary, scheme);
    p.fillPath(RoundedRect::continuous(box, 9), withOpacity(primary, 0.10 * s));
    Symbols::draw(p, box.center(), ModuleTexts::symbol(module_), 13, QFont::Medium,
                  mix(Palette::semantic(Palette::Semantic::secondary, scheme), primary, s));
    if (s > 0) {
        const auto rim = LinearGradient::evenlySpaced(theme_.colors(scheme), LinearGradient::topLeading,
                                                      LinearGradient::bottomTrailing);
        p.setOpacity(0.8 * s);
        p.setPen(QPen(QBrush(rim.in(box)), 1));
        p.drawPath(RoundedRect::continuousInset(box, 9, 0.5));
    }
    if (hasFocus()) {
        p.setOpacity(1);
        p.setPen(FocusRing::pen(scheme));
        p.drawPath(RoundedRect::continuousInset(box, 9, FocusRing::width / 2));
    }
}

ToolTour::ToolTour(OnboardingServices services, NotchTheme theme, QWidget* parent)
    : QWidget(parent), services_(services), theme_(theme), model_(services.settings)
{
    setObjectName(QStringLiteral("tools"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new StepHeader(QStringLiteral("Six tools"),
                                     QStringLiteral("Everything the notch holds. Turn off anything you won't use — you "
                                                    "can change it later in Settings.")));

    // The card and the picker come before the connections and showTool(), which need the switch,
    // the labels and the buttons.
    buildCard();
    auto* cardHolder = new QWidget;
    auto* cardBox = new QVBoxLayout(cardHolder);
    cardBox->setContentsMargins(38, 0, 38, 0);
    cardBox->addWidget(card_);
    column->addWidget(cardHolder);

    QWidget* pickerRow = buildPicker();
    column->addWidget(pickerRow);
    column->addStretch(1);

    connect(switch_, &QAbstractButton::toggled, this, &ToolTour::setToolEnabled);
    connect(&services_.settings, &SettingsStore::enabledModulesChanged, this, &ToolTour::showEnabled);

    Motion::withoutAnimation([this] { showTool(); });
    // showEnabled() names its own animation for the card's opacity, even inside the block above.
    // The jump puts the value at its end, so the page does not open with the card fading.
    cardOpacity_.jumpTo(ToolTourModel::cardOpacity(model_.isEnabled()));
    // The advance belongs to the page: it is cancelled when the page goes.
    advance_ = Clock::shared().every(ToolTourModel::advanceSeconds, [this] { advance(); });
}

void ToolTour::buildCard()
{
    card_ = new OnboardingCard;
    // The fixed height keeps the picker row in place while tools with longer or shorter texts take
    // turns.
    card_->setFixedHeight(176);
    auto* inside = new QVBoxLayout(card_);
    inside->setContentsMargins(16, 16, 16, 16);
    inside->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 14);
    header->setSpacing(13);
    auto* tile = new ToolTile(theme_);
    tile_ = tile;
    header->addWidget(tile, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = onboardingLabel(QString(), 15, QFont::DemiBold, Palette::Semantic::primary);
    summary_ = onboardingLabel(QString(), 12, QFont::Normal, Palette::Semantic::secondary);
    texts->addWidget(title_);
    texts->addWidget(summary_);
    header->addLayout(texts, 1);
    switch_ = new KitSwitch;
    header->addWidget(switch_, 0, Qt::AlignVCenter);
    inside->addLayout(header);
    for (int i = 0; i < 3; ++i) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(9);
        line->addWidget(new Bullet(theme_), 0, Qt::AlignTop);
        auto* text = onboardingLabel(QString(), 12, QFont::Normal, Palette::Semantic::secondary, false, true);
        highlights_.append(text);
        line->addWidget(text, 1);
        inside->addLayout(line);
    }
    inside->addStretch(1);
    // The card dims while its tool is hidden from the notch: a veil of what lies behind it, over all of
    // it, costs one image draw where an opacity effect would render the whole card offscreen.
    veil_ = new CardVeil(card_);
    // The veil must stay the topmost child: a widget added to the card after it would show
    // undimmed.
    veil_->raise();
    cardOpacity_.setOnChange([this] { veil_->setCover(1 - cardOpacity_.value()); });
}

QWidget* ToolTour::buildPicker()
{
    auto* pickerRow = new QWidget;
    auto* buttons = new QHBoxLayout(pickerRow);
    buttons->setContentsMargins(0, 16, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    int position = 0;
    for (VarekModule m : VarekModule::allCases()) {
        auto* b = new ToolTourPickerButton(m, theme_);
        // Each lambda keeps its own copy of the position. showTool() compares a button's index in
        // picker_ with model_.index(), so the buttons must be appended in the order the model
        // counts in.
        connect(b, &QAbstractButton::clicked, this, [this, position] { pick(position); });
        picker_.append(b);
        buttons->addWidget(b);
        ++position;
    }
    buttons->addStretch(1);
    return pickerRow;
}

QWidget* ToolTour::card() const
{
    return card_;
}

QString ToolTour::titleText() const
{
    return title_->text();
}

QStringList ToolTour::highlightTexts() const
{
    QStringList out;
    for (SchemeLabel* l : highlights_)
        out.append(l->text());
    return out;
}

void ToolTour::advance()
{
    // The model decides whether this beat changes the tool; on false the card is left as it is.
    if (model_.tick())
        Motion::withAnimation(Motion::glide(), [this] { showTool(); });
}

void ToolTour::pick(int position)
{
    model_.pick(position);
    Motion::withAnimation(Motion::glide(), [this] { showTool(); });
}

void ToolTour::setToolEnabled(bool on)
{
    model_.setEnabled(on);
    // The store notified showEnabled(); a refused change still leaves the switch showing the truth.
    showEnabled();
}

void ToolTour::showTool()
{
    const VarekModule m = model_.current();
    // The cast is unchecked and holds because buildCard() stores a ToolTile in tile_; another kind
    // of widget there would break it.
    static_cast<ToolTile*>(tile_)->setSymbol(ModuleTexts::symbol(m));
    title_->setText(ModuleTexts::title(m));
    summary_->setText(ModuleTexts::summary(m));
    const QStringList lines = ModuleTexts::highlights(m);
    // The number of labels is fixed at three. For a tool with two lines the third label is
    // emptied, so no text of the previous tool remains.
    for (int i = 0; i < highlights_.size(); ++i)
        highlights_[i]->setText(i < lines.size() ? lines[i] : QString());
    for (int i = 0; i < picker_.size(); ++i)
        picker_[i]->setSelected(i == model_.index());
    showEnabled();
}

void ToolTour::showEnabled()
{
    const bool on = model_.isEnabled();
    switch_->setCheckedSilently(on);
    switch_->setToolTip(ToolTourModel::switchHelp(on));
    // The name stays; checked says whether the tool is shown.
    switch_->setAccessibleName(ToolTourModel::switchHelp(true));
    cardOpacity_.animateTo(ToolTourModel::cardOpacity(on), Motion::quick());
}
