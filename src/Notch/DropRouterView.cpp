/*
 * Paints the row of drop zones from two kinds of animated amount: one presence value for the whole
 * row, used as the painter's opacity, and one hover value per zone. The setters store state and
 * start animations; a change of an amount calls update(), and paintEvent() reads the current
 * values. hover_ runs parallel to targets_, index by index, so the two must be replaced together,
 * as setTargets() does.
 */
#include "Notch/DropRouterView.h"
#include "Modules/ModuleTexts.h"

#include "Core/EffectiveScheme.h"
#include "Core/Gradient.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/ScaleFade.h"
#include "Core/TextStyle.h"
#include "Core/Theme.h"
#include "Platform/Symbols.h"

#include <QPainter>

namespace {

constexpr double kSymbolPoints = 17;
constexpr double kStackSpacing = 5;

} // namespace

DropRouterView::DropRouterView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    presence_.setOnChange([this] { update(); });
    // A fade-out can be turned round before it ends, so the callback checks the state wanted now
    // before it hides the widget.
    presence_.setOnFinished([this] {
        if (!presented_)
            hide();
    });
    hide();
}

DropRouterView::~DropRouterView() = default;

QSizeF DropRouterView::routerSize(int count)
{
    // A negative count is taken as 0, and the inner max keeps the spacing from going negative
    // there. Three zones need 152 × 3 + 10 × 2 + 28 = 504 by 104.
    const double k = std::max(0, count);
    return {kZoneWidth * k + kSpacing * std::max(0.0, k - 1) + 2 * kPadding, kZoneHeight + 2 * kPadding};
}

void DropRouterView::setTargets(const VarekModuleList& targets)
{
    if (targets == targets_)
        return;
    targets_ = targets;
    hover_.clear();
    for (qsizetype i = 0; i < targets_.size(); ++i) {
        // A zone that is already hovered starts fully lit instead of animating up.
        auto amount = std::make_unique<Animated<double>>(hovered_ == targets_[i] ? 1.0 : 0.0);
        amount->setOnChange([this] { update(); });
        hover_.push_back(std::move(amount));
    }
    update();
}

void DropRouterView::setHovered(std::optional<VarekModule> module)
{
    if (module == hovered_)
        return;
    hovered_ = module;
    syncHover();
}

// Gives each amount a new goal, so the zone just left fades down while the new one rises. A
// hovered module that is not among the targets sends them all to 0.
void DropRouterView::syncHover()
{
    for (qsizetype i = 0; i < targets_.size(); ++i)
        hover_[size_t(i)]->animateTo(hovered_ == targets_[i] ? 1.0 : 0.0, Motion::snap());
}

void DropRouterView::setPresented(bool presented)
{
    if (presented == presented_)
        return;
    presented_ = presented;
    // A hidden widget is not painted, so it must be shown before the fade-in starts.
    if (presented)
        show();
    presence_.set(presented ? 1 : 0);
}

QHash<VarekModule, QRectF> DropRouterView::zoneFrames() const
{
    QHash<VarekModule, QRectF> frames;
    const int k = int(targets_.size());
    const QSizeF row(kZoneWidth * k + kSpacing * std::max(0, k - 1), kZoneHeight);
    // In a 504 by 104 widget three zones make a row of 476 by 76, so the origin is (14, 14) and
    // the zones start at x = 14, 176 and 338.
    const QPointF origin((width() - row.width()) / 2, (height() - row.height()) / 2);
    for (int i = 0; i < k; ++i)
        frames.insert(targets_[i], QRectF(origin.x() + i * (kZoneWidth + kSpacing), origin.y(), kZoneWidth, kZoneHeight));
    return frames;
}

DropRouterView::ZoneLook DropRouterView::zoneLook(ColorScheme scheme, double h)
{
    const bool dark = scheme == ColorScheme::dark;
    const QColor medium = Palette::tone(Palette::Tone::medium, scheme);
    const QColor resting = dark ? QColor::fromRgbF(1, 0.925f, 0.973f, 0.065f * 0.6f)
                                : QColor::fromRgbF(0.184f, 0.055f, 0.145f, 0.045f * 0.6f);
    const QColor restingBorder = dark ? Palette::white(0.11) : Palette::black(0.085);
    ZoneLook look;
    look.symbol = mix(medium, Theme::accentVivid, h);
    look.title = mix(medium, Palette::tone(Palette::Tone::strong, scheme), h);
    look.hint = Palette::tone(Palette::Tone::faint, scheme);
    look.fill = mix(resting, withOpacity(Theme::accentVivid, 0.10), h);
    // The colour mixes and the scale follow h smoothly, but a line is either dashed or solid, so
    // the border switches at the middle: h = 0.5 is already solid and 1.5 wide, at scale 1.015.
    look.dashed = h < 0.5;
    look.border = look.dashed ? restingBorder : withOpacity(Theme::accentVivid, 0.70);
    look.borderWidth = look.dashed ? 1.0 : 1.5;
    look.scale = 1 + 0.03 * h;
    return look;
}

void DropRouterView::paintEvent(QPaintEvent*)
{
    if (targets_.isEmpty() || presence_.value() <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(presence_.value());
    const ColorScheme scheme = EffectiveScheme::of(this);
    const QHash<VarekModule, QRectF> frames = zoneFrames();
    const QFont titleFont = Theme::Font::captionMedium();
    const QFont hintFont = Theme::Font::micro();
    const double symbolBox = Symbols::boxSize(kSymbolPoints);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double hintHeight = QFontMetricsF(hintFont).height();
    const double stack = symbolBox + titleHeight + hintHeight + 2 * kStackSpacing;

    for (qsizetype i = 0; i < targets_.size(); ++i) {
        const VarekModule module = targets_[i];
        const QRectF zone = frames.value(module);
        const ZoneLook look = zoneLook(scheme, hover_[size_t(i)]->value());
        p.save();
        ScaleFade{look.scale, 1}.apply(p, zone);
        p.fillPath(RoundedRect::continuous(zone, kRadius), look.fill);
        QPen pen(look.border, look.borderWidth, look.dashed ? Qt::CustomDashLine : Qt::SolidLine, Qt::FlatCap,
                 Qt::MiterJoin);
        // Qt measures dashes in pen widths, so the division keeps them 4 units long at other
        // widths too.
        if (look.dashed)
            pen.setDashPattern({4 / look.borderWidth, 4 / look.borderWidth});
        // A stroke is centred on its path; the inset of half its width keeps the outer edge on the
        // zone's edge.
        p.strokePath(RoundedRect::continuousInset(zone, kRadius, look.borderWidth / 2), pen);

        double y = zone.center().y() - stack / 2;
        Symbols::draw(p, QPointF(zone.center().x(), y + symbolBox / 2), ModuleTexts::symbol(module), kSymbolPoints,
                      QFont::Medium, look.symbol);
        y += symbolBox + kStackSpacing;
        TextStyle{titleFont, look.title}.draw(p, QRectF(zone.x(), y, zone.width(), titleHeight), Qt::AlignCenter,
                                               ModuleTexts::title(module));
        y += titleHeight + kStackSpacing;
        TextStyle{hintFont, look.hint}.draw(p, QRectF(zone.x() + 6, y, zone.width() - 12, hintHeight),
                                             Qt::AlignCenter, ModuleTexts::dropHint(module));
        p.restore();
    }
}
