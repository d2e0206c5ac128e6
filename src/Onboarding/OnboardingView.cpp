/*
 * Hosts the tour in a view of fixed size: one live page above a footer, over a cached backdrop.
 * Moving on or back changes the step inside an animation scope; showPage then builds the new page
 * and, when there is an animation to use, gives pictures of both pages to a layer that slides and
 * fades them while the live ones stay hidden. endTransition does the tidying, both when the
 * animation finishes and before another page is shown, so there is at most one outgoing page. A
 * set `outgoing_` is what marks a transition as running.
 */
#include "Onboarding/OnboardingView.h"

#include "Core/EffectiveScheme.h"
#include "Core/Motion.h"
#include "Core/Palette.h"
#include "Core/VisualEffectBackdrop.h"
#include "Onboarding/OnboardingFooter.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingSteps.h"
#include "Onboarding/ToolTour.h"
#include "Platform/LogCategories.h"
#include "Platform/Symbols.h"
#include "Services/SettingsStore.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShortcut>
#include <QWindow>

namespace {

// A page as it draws over the backdrop: its own content only, on clear.
QPixmap picture(QWidget* page)
{
    // The page needs its final size and an up-to-date layout by now, because the picture is taken
    // once. Its pixmap is in device pixels, so it stays sharp on a scaled screen.
    const qreal dpr = page->devicePixelRatioF();
    QPixmap pm(page->size() * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    page->render(&pm, QPoint(), QRegion(), QWidget::DrawChildren);
    return pm;
}

} // namespace

OnboardingView::TransitionFrame OnboardingView::transitionFrame(double progress)
{
    // In from the right, out to the left, both ways.
    const double p = std::clamp(progress, 0.0, 1.0);
    // At 0.25 the incoming page is three quarters of `slide` to the right at opacity 0.25, and the
    // outgoing one a quarter to the left at 0.75. The clamp makes an animation that overshoots to
    // 1.05 look the same as 1.
    return {slide * (1 - p), p, -slide * p, 1 - p};
}

PageTransitionLayer::PageTransitionLayer(QWidget* parent) : QWidget(parent)
{
    hide();
}

void PageTransitionLayer::start(QPixmap outgoing, QPixmap incoming)
{
    outgoing_ = std::move(outgoing);
    incoming_ = std::move(incoming);
    // Set before the layer shows, so its first paint has the old page in place and the new one
    // invisible, not the end of the previous transition.
    frame_ = OnboardingView::transitionFrame(0);
    show();
    raise();
    update();
}

void PageTransitionLayer::setFrame(const OnboardingView::TransitionFrame& frame)
{
    frame_ = frame;
    update();
}

void PageTransitionLayer::stop()
{
    hide();
    // Frees the pictures; with null pixmaps paintEvent draws nothing.
    outgoing_ = {};
    incoming_ = {};
}

void PageTransitionLayer::mousePressEvent(QMouseEvent* event)
{
    // Pages take no clicks while they trade places.
    event->accept();
}

void PageTransitionLayer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!outgoing_.isNull() && frame_.outgoingOpacity > 0) {
        p.setOpacity(frame_.outgoingOpacity);
        p.drawPixmap(QPointF(frame_.outgoingOffset, 0), outgoing_);
    }
    if (!incoming_.isNull() && frame_.incomingOpacity > 0) {
        p.setOpacity(frame_.incomingOpacity);
        p.drawPixmap(QPointF(frame_.incomingOffset, 0), incoming_);
    }
}

OnboardingCloseButton::OnboardingCloseButton(QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(sizeHint());
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("Close"));
    setAccessibleName(QStringLiteral("Close"));
}

void OnboardingCloseButton::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void OnboardingCloseButton::leaveEvent(QEvent* event)
{
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void OnboardingCloseButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    QColor fill = QColor::fromRgbF(1.0f, 0.373f, 0.341f);
    if (isDown())
        fill = fill.darker(120);
    p.setPen(QPen(Palette::black(0.12), 0.5));
    p.setBrush(fill);
    // The radius is 0.25 short of half the diameter because the 0.5-point outline is centred on
    // the edge; its outer side then meets the full diameter.
    p.drawEllipse(c, diameter / 2 - 0.25, diameter / 2 - 0.25);
    if (hovering_)
        Symbols::draw(p, c, QStringLiteral("xmark"), 7, QFont::Bold, Palette::black(0.55));
}

OnboardingView::Backdrop OnboardingView::backdrop(ColorScheme scheme, NotchTheme theme, bool translucent)
{
    const bool dark = scheme == ColorScheme::dark;
    Backdrop b;
    b.material = VisualEffectBackdrop::tint(VisualEffectBackdrop::Material::underWindowBackground, scheme);
    // Without translucency the material is made opaque, so nothing behind the window shows through
    // the tint and glows laid over it.
    if (!translucent)
        b.material.setAlphaF(1);
    b.tint = dark ? Palette::black(0.74) : QColor::fromRgbF(0.976f, 0.973f, 0.984f, 0.86f);
    const QColor glow = theme.glow(scheme);
    // Both stops use the same colour and only the alpha falls to 0, so the glow fades without
    // shifting hue. The light scheme gets about half the strength.
    b.topGlow.stops = {{0, withOpacity(glow, dark ? 0.3 : 0.16)}, {1, withOpacity(glow, 0)}};
    b.topGlow.centre = {0.88, 0.06};
    b.topGlow.startRadius = 0;
    b.topGlow.endRadius = 440;
    const QList<QColor> colors = theme.colors(scheme);
    // first() must not be called on an empty list, so a theme without colours uses its glow in
    // this corner too.
    const QColor first = colors.isEmpty() ? glow : colors.first();
    b.bottomGlow.stops = {{0, withOpacity(first, dark ? 0.18 : 0.10)}, {1, withOpacity(first, 0)}};
    b.bottomGlow.centre = {0.04, 0.96};
    b.bottomGlow.startRadius = 0;
    b.bottomGlow.endRadius = 400;
    return b;
}

OnboardingView::OnboardingView(OnboardingServices services, std::function<void()> onFinish, bool translucent,
                               QWidget* parent)
    : QWidget(parent), services_(services), onFinish_(std::move(onFinish)), translucent_(translucent)
{
    setObjectName(QStringLiteral("onboardingView"));
    setFixedSize(windowSize);
    footer_ = new OnboardingFooter(services_.settings, this);
    footer_->setGeometry(0, windowSize.height() - OnboardingFooter::totalHeight, windowSize.width(), OnboardingFooter::totalHeight);
    connect(footer_, &OnboardingFooter::backClicked, this, &OnboardingView::goBack);
    connect(footer_, &OnboardingFooter::mainClicked, this, &OnboardingView::goOn);
    // Return and Enter press the main button ("Continue", "Get Started"), wherever the focus is.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, footer_->mainButton(), &QAbstractButton::click);
    }
    layer_ = new PageTransitionLayer(this);
    layer_->setGeometry(pageRect());
    close_ = new OnboardingCloseButton(this);
    close_->move(12, 12);
    // Closes the top-level window, which need not be this view.
    connect(close_, &QAbstractButton::clicked, this, [this] { window()->close(); });

    transition_.setOnChange([this] { placeTransition(transition_.value()); });
    transition_.setOnFinished([this] { endTransition(); });

    // Done before showPage, so the scheme is already in place when the first page is built.
    applyScheme();
    connect(&services_.scheme, &EffectiveScheme::changed, this, &OnboardingView::applyScheme);
    connect(&services_.settings, &SettingsStore::notchThemeChanged, this, qOverload<>(&QWidget::update));
    showPage();
}

void OnboardingView::applyScheme()
{
    EffectiveScheme::setOverride(this, services_.scheme.scheme());
}

QRect OnboardingView::pageRect() const
{
    return {0, 0, windowSize.width(), windowSize.height() - OnboardingFooter::totalHeight};
}

// Builds a fresh page on every visit, so nothing kept in a page's widgets survives leaving it. The
// result has no parent; showPage adopts it.
QWidget* OnboardingView::makePage(int step)
{
    switch (OnboardingSteps::page(step)) {
    case OnboardingPage::welcome: return new WelcomePage(services_);
    case OnboardingPage::reach: return new ReachPage(services_);
    case OnboardingPage::tools: return new ToolTour(services_, services_.settings.notchTheme());
    case OnboardingPage::look: return new LookPage(services_);
    case OnboardingPage::ready: return new ReadyPage(services_);
    }
    return new ReadyPage(services_);
}

void OnboardingView::setStep(int step)
{
    // Asking for the current step again would otherwise rebuild the page and lose its state.
    if (step == step_ && page_)
        return;
    // Must come before showPage, which builds the page from `step_`.
    step_ = step;
    footer_->setStep(step);
    showPage();
}

void OnboardingView::goBack()
{
    // showPage asks Motion for the current animation, so only a step set inside such a scope
    // slides; a plain setStep swaps the pages at once.
    Motion::withAnimation(Motion::glide(), [this] { setStep(OnboardingSteps::back(step_)); });
}

void OnboardingView::goOn()
{
    if (OnboardingSteps::finishes(step_)) {
        if (onFinish_)
            onFinish_();
        // The step stays as it is, and nothing here touches the view after the callback.
        return;
    }
    Motion::withAnimation(Motion::glide(), [this] { setStep(OnboardingSteps::next(step_)); });
}

void OnboardingView::showPage()
{
    // A transition still running ends where it was heading before the next one starts.
    endTransition();
    QWidget* old = page_;
    page_ = makePage(step_);
    page_->setParent(this);
    page_->setGeometry(pageRect());
    page_->show();
    // The new page joined on top of its siblings and would cover the close button, which lies
    // within the page area.
    footer_->raise();
    close_->raise();
    if (!old)
        return;
    const auto animation = Motion::currentAnimation();
    // With no animation in force the old page just goes. Its deletion waits for the event loop,
    // since the call may have come from one of its own events.
    if (!animation || Motion::isInstant()) {
        old->hide();
        old->deleteLater();
        return;
    }
    // The two pages trade places as pictures: each is drawn once, not on every frame of the slide.
    outgoing_ = old;
    // The picture is taken before control returns to the event loop, so any pending layout has to
    // be applied now.
    if (QLayout* layout = page_->layout())
        layout->activate();
    layer_->start(picture(old), picture(page_));
    old->hide();
    page_->hide();
    // start() raised the layer above everything, so both go back on top and the close button stays
    // usable during the slide.
    footer_->raise();
    close_->raise();
    // The last transition left the value at 1. `outgoing_` is already set here, as placeTransition
    // ignores progress without it.
    transition_.jumpTo(0);
    transition_.animateTo(1, animation);
}

void OnboardingView::placeTransition(double progress)
{
    if (outgoing_)
        layer_->setFrame(transitionFrame(progress));
}

void OnboardingView::endTransition()
{
    // A running animation is taken to its end value. With none running and no outgoing page, the
    // rest only hides the layer and makes sure the page shows, so extra calls do no harm.
    if (transition_.isAnimating())
        transition_.jumpTo(1);
    layer_->stop();
    if (outgoing_) {
        QWidget* gone = outgoing_;
        outgoing_.clear();
        gone->deleteLater();
    }
    if (page_ && !page_->isVisible())
        page_->show();
}

double OnboardingView::transitionProgress() const
{
    return outgoing_ ? transition_.value() : 1.0;
}

void OnboardingView::mousePressEvent(QMouseEvent* event)
{
    // The window has no title bar: its background moves it.
    if (event->button() == Qt::LeftButton) {
        // There may be no native window yet, and startSystemMove returns false where the platform
        // cannot do it; the press then takes the default path.
        if (QWindow* w = window()->windowHandle(); w && w->startSystemMove()) {
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void OnboardingView::paintEvent(QPaintEvent* event)
{
    const ColorScheme scheme = EffectiveScheme::of(this);
    const NotchTheme theme = services_.settings.notchTheme();
    const qreal dpr = devicePixelRatioF();
    // The backdrop only changes with the scheme and the theme; every page frame repaints part of it.
    if (backdrop_.isNull() || backdropScheme_ != scheme || backdropTheme_ != theme || backdrop_.devicePixelRatio() != dpr) {
        backdropScheme_ = scheme;
        backdropTheme_ = theme;
        backdrop_ = QImage(QSize(width(), height()) * dpr, QImage::Format_ARGB32_Premultiplied);
        backdrop_.setDevicePixelRatio(dpr);
        backdrop_.fill(Qt::transparent);
        QPainter bp(&backdrop_);
        const QRectF box(rect());
        const Backdrop b = backdrop(scheme, theme, translucent_);
        // The order matters: the material is the base, the tint covers it, and the two glows lie
        // on top.
        bp.fillRect(box, b.material);
        bp.fillRect(box, b.tint);
        bp.fillRect(box, b.topGlow.in(box));
        bp.fillRect(box, b.bottomGlow.in(box));
    }
    QPainter p(this);
    // Source mode replaces the pixels, alpha included. Blending would make the translucent
    // backdrop denser with each repaint.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect dirty = event->rect();
    // The source rectangle is in the image's own pixels: a dirty area at (10, 20) of 30 × 40
    // points reads (20, 40) and 60 × 80 at a ratio of 2.
    p.drawImage(dirty, backdrop_, QRectF(QRectF(dirty).topLeft() * dpr, QRectF(dirty).size() * dpr).toRect());
    if (!painted_) {
        painted_ = true;
        qCDebug(lcOnboarding, "First frame of the tour");
    }
}
