/*
 * Draws the tour's bottom bar and moves its controls together when the page changes. setStep
 * pushes the new page into the dots, Back and the main button inside one animation transaction,
 * and each then repaints from its own animated value. The main button's width follows such a value
 * too, so its changes call back into placeButtons, which keeps the right edge fixed and moves Back
 * along. The parts are built in their first-page state, so the constructor does not call setStep.
 */
#include "Onboarding/OnboardingFooter.h"

#include "Core/FocusRing.h"
#include "Core/KitAccessibility.h"

#include "Core/EffectiveScheme.h"
#include "Core/Motion.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/Theme.h"
#include "Onboarding/OnboardingSteps.h"
#include "Services/SettingsStore.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Each font serves both measuring and painting; a size changed for only one of them would make the
// label and its button disagree.
QFont backFont() { return Theme::Font::system(12.5, QFont::Normal); }
QFont mainFont() { return Theme::Font::system(13, QFont::Medium); }

double textWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

FooterBackButton::FooterBackButton(QWidget* parent) : QAbstractButton(parent)
{
    setText(QStringLiteral("Back"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    opacity_.setOnChange([this] { update(); });
    // Starts in the state setShown(false) stands for, because that call returns early while shown_
    // is already false.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void FooterBackButton::setShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    QAccessible::State visibility;
    // The same flag goes out for showing and hiding; shown_ is already updated when it does.
    visibility.invisible = true;
    KitAccessibility::notifyState(this, visibility);
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    setFocusPolicy(shown ? Qt::StrongFocus : Qt::NoFocus);
    // A policy of NoFocus does not drop focus already held, and Space would still press the faded
    // button.
    if (!shown && hasFocus())
        clearFocus();
    opacity_.animateTo(shown ? 1 : 0, Motion::quick());
}

QSize FooterBackButton::sizeHint() const
{
    // The text and 4 points after it.
    const QFontMetricsF fm(backFont());
    return {int(std::ceil(fm.horizontalAdvance(text()) + 4)), int(std::ceil(fm.height() + 4))};
}

void FooterBackButton::paintEvent(QPaintEvent*)
{
    if (opacity_.value() <= 0)
        return;
    QPainter p(this);
    // A spring may overshoot, so the value is clamped before it becomes an opacity.
    p.setOpacity(std::clamp(opacity_.value(), 0.0, 1.0) * (isDown() ? 0.7 : 1.0));
    p.setFont(backFont());
    p.setPen(Palette::semantic(Palette::Semantic::secondary, EffectiveScheme::of(this)));
    p.drawText(QRectF(rect()).adjusted(0, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (hasFocus()) {
        p.setOpacity(1);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(FocusRing::pen(EffectiveScheme::of(this)));
        p.drawPath(RoundedRect::continuousInset(QRectF(rect()), 5, FocusRing::width / 2));
    }
}

FooterMainButton::FooterMainButton(QWidget* parent) : QAbstractButton(parent)
{
    setText(OnboardingSteps::mainTitle(0));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    finishing_.setOnChange([this] {
        update();
        // Without a footer as parent the cast gives null and only the repaint happens.
        if (auto* footer = qobject_cast<OnboardingFooter*>(parentWidget()))
            footer->placeButtons();
    });
}

void FooterMainButton::setFinishing(bool finishing)
{
    // text() switches at once while the painted label fades: paintEvent draws both titles itself
    // and does not read text().
    setText(finishing ? OnboardingSteps::mainTitle(OnboardingSteps::last) : OnboardingSteps::mainTitle(0));
    setAccessibleName(text());
    finishing_.set(finishing ? 1 : 0);
}

double FooterMainButton::currentWidth() const
{
    // With titles 56 and 70 wide, halfway gives 63 + 28 = 91. Clamping keeps an overshoot from
    // making the button wider than the longer title needs.
    const double a = std::clamp(finishing_.value(), 0.0, 1.0);
    const double from = textWidth(mainFont(), OnboardingSteps::mainTitle(0));
    const double to = textWidth(mainFont(), OnboardingSteps::mainTitle(OnboardingSteps::last));
    return std::ceil(from + (to - from) * a + 2 * padding);
}

void FooterMainButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = EffectiveScheme::of(this);
    QColor fill = Palette::semantic(Palette::Semantic::accent, scheme);
    if (isDown())
        fill = fill.darker(115);
    const QRectF box(rect());
    const QPainterPath shape = RoundedRect::continuous(box, 7);
    p.fillPath(shape, fill);
    if (hasFocus()) {
        p.setPen(FocusRing::onAccentPen());
        p.drawPath(RoundedRect::continuousInset(box, 7, FocusRing::width / 2 + 1.5));
    }
    p.setFont(mainFont());
    p.setPen(Qt::white);
    // At 0.25 the first title is drawn at 0.75 and the last at 0.25, both centred in the same box.
    const double a = std::clamp(finishing_.value(), 0.0, 1.0);
    if (a < 1) {
        p.setOpacity(1 - a);
        p.drawText(box, Qt::AlignCenter, OnboardingSteps::mainTitle(0));
    }
    if (a > 0) {
        p.setOpacity(a);
        p.drawText(box, Qt::AlignCenter, OnboardingSteps::mainTitle(OnboardingSteps::last));
    }
}

OnboardingFooter::Look OnboardingFooter::look(ColorScheme scheme, NotchTheme theme,
                                              const std::array<double, 5>& dotOpacities)
{
    const bool dark = scheme == ColorScheme::dark;
    Look l;
    l.hairline = theme.seamGradient(scheme);
    // The bar material: no live blur on X11, a translucent fill of the window's tone.
    l.bar = dark ? QColor::fromRgbF(0.11f, 0.106f, 0.118f, 0.72f) : QColor::fromRgbF(0.965f, 0.961f, 0.969f, 0.78f);
    const QColor primary = Palette::semantic(Palette::Semantic::primary, scheme);
    for (size_t i = 0; i < l.dots.size(); ++i)
        l.dots[i] = withOpacity(primary, std::clamp(dotOpacities[i], 0.0, 1.0));
    return l;
}

OnboardingFooter::OnboardingFooter(SettingsStore& settings, QWidget* parent) : QWidget(parent), settings_(settings)
{
    setFixedHeight(totalHeight);
    for (size_t i = 0; i < dots_.size(); ++i) {
        // Set before the callback is attached, so filling in page 0 neither animates nor asks for
        // repaints.
        dots_[i].jumpTo(OnboardingSteps::dotOpacity(0, int(i)));
        dots_[i].setOnChange([this] { update(); });
    }
    back_ = new FooterBackButton(this);
    main_ = new FooterMainButton(this);
    connect(back_, &QAbstractButton::clicked, this, &OnboardingFooter::backClicked);
    connect(main_, &QAbstractButton::clicked, this, &OnboardingFooter::mainClicked);
    // A repaint is enough, as paintEvent reads the theme each time; qOverload<> picks update()
    // without arguments.
    connect(&settings_, &SettingsStore::notchThemeChanged, this, qOverload<>(&QWidget::update));
    placeButtons();
}

void OnboardingFooter::setStep(int step)
{
    step_ = step;
    // Bound to the step: the footer springs with Motion::quick whatever moved it.
    Motion::withAnimation(Motion::quick(), [&] {
        for (size_t i = 0; i < dots_.size(); ++i)
            dots_[i].set(OnboardingSteps::dotOpacity(step, int(i)));
        back_->setShown(OnboardingSteps::showsBack(step));
        main_->setFinishing(OnboardingSteps::finishes(step));
    });
    placeButtons();
}

QString OnboardingFooter::mainTitle() const
{
    return main_->text();
}

void OnboardingFooter::resizeEvent(QResizeEvent*)
{
    placeButtons();
}

void OnboardingFooter::placeButtons()
{
    const int rowTop = totalHeight - rowHeight;
    const int mainW = int(main_->currentWidth());
    // In a footer 500 wide with a main button of 90, the main button starts at x 386 and Back ends
    // at 380. The main button's top is 2 + (64 - 28) / 2 = 20, so its centre is at y 34.
    const int mainX = width() - 24 - mainW;
    main_->setGeometry(mainX, rowTop + (rowHeight - int(FooterMainButton::height)) / 2, mainW,
                       int(FooterMainButton::height));
    const QSize b = back_->sizeHint();
    back_->setGeometry(mainX - 6 - b.width(), rowTop + (rowHeight - b.height()) / 2, b.width(), b.height());
}

void OnboardingFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    std::array<double, 5> opacities{};
    for (size_t i = 0; i < dots_.size(); ++i)
        opacities[i] = dots_[i].value();
    const Look l = look(EffectiveScheme::of(this), settings_.notchTheme(), opacities);
    const QRectF band(0, 0, width(), hairline);
    p.fillRect(band, l.hairline.in(band));
    // The bar starts where the hairline ends, so its translucent fill does not tint the seam.
    const QRectF row(0, hairline, width(), height() - hairline);
    p.fillRect(row, l.bar);
    p.setPen(Qt::NoPen);
    // This gives y 34, the main button's centre line. The dots start at x 24, 35, 46, 57 and 68.
    const double cy = totalHeight - rowHeight / 2.0;
    for (size_t i = 0; i < l.dots.size(); ++i) {
        p.setBrush(l.dots[i]);
        p.drawEllipse(QRectF(24 + double(i) * (5 + 6), cy - 2.5, 5, 5));
    }
}
