#include "Notch/NotchController.h"

#include "Core/Motion.h"
#include "Notch/NotchMetrics.h"
#include "Notch/NotchPanel.h"
#include "Notch/NotchRootView.h"
#include "Platform/ActiveApplication.h"
#include "Platform/Application.h"
#include "Platform/DragPasteboard.h"
#include "Platform/Facility.h"
#include "Platform/Feedback.h"
#include "Platform/GlobalMonitors.h"
#include "Platform/PanelWindow.h"
#include "Services/SettingsStore.h"
#include "Utilities/ProcessInstance.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// The window is larger than the interactive shape. It is centred, so the width margin leaves 46 on
// either side, while the height margin lies wholly below, as the window hangs from the top edge.
constexpr int kWindowMarginWidth = 92;
constexpr int kWindowMarginHeight = 46;
constexpr int kArmedWindowWidth = 680;
constexpr int kArmedWindowHeight = 380;
constexpr int kMaxWindowWidth = 900;
constexpr int kMaxWindowHeight = 700;

} // namespace

NotchController::NotchController(NotchEnvironment environment, QObject* parent)
    : QObject(parent),
      env_(environment),
      viewModel_(env_.settings, env_.clock, env_.screens, env_.haptics)
{
    viewModel_.setHoverRequests(this);
}

NotchController& NotchController::shared()
{
    return ProcessInstance<NotchController>::get();
}

NotchController::~NotchController()
{
    // The view model is a member and outlives this body, so it must drop its pointer to the
    // controller first.
    viewModel_.setHoverRequests(nullptr);
}

void NotchController::setContentViewFactory(std::function<QWidget*(NotchViewModel&)> factory)
{
    // Before start() the factory is only stored. Afterwards it is run at once to replace the view,
    // and an empty factory leaves the present view in place.
    contentViewFactory_ = std::move(factory);
    if (panel_ && contentViewFactory_)
        panel_->setContentView(contentViewFactory_(viewModel_));
}

// MARK: start-up

void NotchController::start()
{
    if (started_)
        return;
    started_ = true;

    const std::optional<Screens::Screen> screen = env_.screens.underPointer();
    Motion::withoutAnimation([&] { viewModel_.setMetrics(screen ? NotchMetrics::measure(*screen) : NotchMetrics{}); });

    panel_ = std::make_unique<NotchPanel>(env_.panelWindow);
    if (contentViewFactory_)
        panel_->setContentView(contentViewFactory_(viewModel_));

    if (screen) {
        currentScreen_ = screen;
        applyWindowSize(desiredWindowSize());
    }
    panel_->orderFrontRegardless();
    panel_->setInteractiveSize(viewModel_.catchAreaSize());
    updateWindowSize();

    observeGeometry();
    installMonitors();
    connect(&env_.screens, &Screens::screensChanged, this, &NotchController::screenParametersChanged);
    connect(&env_.activeApplication, &ActiveApplication::otherApplicationActivated, this,
            &NotchController::otherAppActivated);
    connect(&env_.activeApplication, &ActiveApplication::fullscreenChanged, this,
            &NotchController::updateFullscreenCover);
    updateFullscreenCover();
}

void NotchController::updateFullscreenCover()
{
    // A fullscreen window covers the screen it lies on; the notch hides only on that one.
    const std::optional<QRect> area = env_.activeApplication.fullscreenArea();
    viewModel_.setCoveredByFullscreen(area && currentScreen_ && area->contains(currentScreen_->frame.center()));
}

void NotchController::observeGeometry()
{
    // Every change of a size input reaches the window on the next turn, when all of that turn's
    // changes are in place; the drawn shape animates towards the same values meanwhile.
    connect(&viewModel_, &NotchViewModel::interactionSizeChanged, this, [this] {
        // One task serves all signals that arrive while it is pending. applyGeometry() reads the
        // sizes only when it runs, so the latest values count.
        if (geometryTask_)
            return;
        geometryTask_ = env_.clock.after(0, [this] { applyGeometry(); });
    });
}

void NotchController::applyGeometry()
{
    if (!panel_)
        return;
    // The pointer area is where drops can land too: an X11 drag finds its target through it.
    panel_->setInteractiveSize(viewModel_.catchAreaSize());
    updateWindowSize();
}

// MARK: opening and closing

void NotchController::present(std::optional<VarekModule> module, bool takeFocus, bool hoverInitiated)
{
    // Changing display comes before expanding, so the panel opens where the pointer is, with that
    // display's metrics.
    if (const auto screen = env_.screens.underPointer())
        follow(*screen);
    if (panel_) {
        panel_->orderFrontRegardless();
        if (takeFocus)
            panel_->makeKey();
    }
    // The dismiss watch has to start after this call, because startHoverDismissWatch() does
    // nothing unless the view model is expanded and marked as opened by hover.
    viewModel_.expand(module, hoverInitiated);
    if (hoverInitiated)
        startHoverDismissWatch();
    else
        hoverDismissWatch_.cancel();
}

void NotchController::openByHover()
{
    // The notch hears of no Leave while a menu holds the pointer, so "still hovering" can be stale: on
    // the panel's own display, open only where the pointer really is.
    const auto under = env_.screens.underPointer();
    const bool sameDisplay = !currentScreen_ || !under || under->id == currentScreen_->id;
    if (panel_ && sameDisplay && !pointerOverPanel(0)) {
        viewModel_.pointerExited();
        return;
    }
    present(std::nullopt, false, true);
}

// Goes further than collapse(): it also gives up the panel's keyboard focus and, where the policy
// allows, the program's active state.
void NotchController::dismiss()
{
    hoverDismissWatch_.cancel();
    viewModel_.collapse();
    if (panel_)
        panel_->resignKey();
    // A settings, onboarding or file window keeps the program in the foreground.
    if (env_.application.activationPolicy() != Application::Policy::Regular)
        env_.application.deactivate();
}

void NotchController::releaseAutoCollapse(double afterSeconds)
{
    // Written as a negation so that zero, negative values and NaN all release the hold at once.
    if (!(afterSeconds > 0)) {
        suppressAutoCollapse_ = false;
        return;
    }
    // Finished handles are dropped here so that the list does not grow with each delayed release.
    std::erase_if(releaseTasks_, [](const TaskHandle& t) { return !t.isActive(); });
    releaseTasks_.push_back(env_.clock.after(afterSeconds, [this] { suppressAutoCollapse_ = false; }));
}

void NotchController::makeKey()
{
    if (panel_)
        panel_->makeKey();
}

// MARK: window size and placement

// Whether the pointer is over the panel's interactive area, widened by `margin` on every side.
bool NotchController::pointerOverPanel(double margin) const
{
    if (!panel_)
        return false;
    const QSizeF size = viewModel_.interactionSize();
    const QRect frame = panel_->geometry();
    const QRectF area(frame.x() + (frame.width() - size.width()) / 2, frame.y(), size.width(), size.height());
    return area.adjusted(-margin, -margin, margin, margin).contains(QPointF(env_.screens.pointerLocation()));
}

bool NotchController::isRouted() const
{
    return viewModel_.isDragCatchArmed() || !viewModel_.dropTargets().isEmpty();
}

QSize NotchController::desiredWindowSize() const
{
    const QSizeF interaction = viewModel_.interactionSize();
    int w = int(std::ceil(interaction.width())) + kWindowMarginWidth;
    int h = int(std::ceil(interaction.height())) + kWindowMarginHeight;
    if (isRouted()) {
        // The caps apply after this minimum. An interaction size of 300.2 by 80 gives 393 by 126
        // normally and 680 by 380 while routed; a width of 850 gives 942, cut to 900.
        w = std::max(w, kArmedWindowWidth);
        h = std::max(h, kArmedWindowHeight);
    }
    return {std::min(w, kMaxWindowWidth), std::min(h, kMaxWindowHeight)};
}

void NotchController::applyWindowSize(QSize size)
{
    if (!panel_ || !currentScreen_)
        return;
    // Centred on the whole display and hanging from its top edge, over the desktop's top panel.
    const QRect screen = currentScreen_->frame;
    const QRect frame(screen.x() + (screen.width() - size.width()) / 2, screen.y(), size.width(), size.height());
    if (panel_->geometry() != frame)
        panel_->setFrame(frame);
}

// Growing is immediate so that the window has room for the larger shape; shrinking waits until
// kShrinkDelay has passed without another call. From 393 by 380 to a target of 680 by 126, the
// window first becomes 680 by 380 and then drops to 126 high.
void NotchController::updateWindowSize()
{
    if (!panel_)
        return;
    const QSize target = desiredWindowSize();
    shrinkTask_.cancel();
    const QSize current = panel_->geometry().size();
    if (current.width() < target.width() || current.height() < target.height())
        applyWindowSize(current.expandedTo(target));
    if (panel_->geometry().size() == target)
        return;
    QPointer<NotchController> self(this);
    shrinkTask_ = env_.clock.after(kShrinkDelay, [self] {
        // The state may have changed during the delay, so routing is checked again and the size is
        // computed afresh instead of using the old target.
        if (!self || self->isRouted())
            return;
        self->applyWindowSize(self->desiredWindowSize());
    });
}

void NotchController::follow(const Screens::Screen& screen)
{
    if (currentScreen_ && currentScreen_->id == screen.id)
        return;
    const NotchMetrics metrics = NotchMetrics::measure(screen);
    currentScreen_ = screen;
    updateFullscreenCover();
    // A change of display places the window directly, without the grow-then-shrink rule.
    applyWindowSize(desiredWindowSize());
    if (!(metrics == viewModel_.metrics()))
        Motion::withAnimation(Motion::quick(), [&] { viewModel_.setMetrics(metrics); });
}

void NotchController::screenParametersChanged()
{
    const QList<Screens::Screen> screens = env_.screens.screens();
    if (currentScreen_) {
        const QRect frame = currentScreen_->frame;
        // The display is matched by its exact frame, not its id. One that moved or changed
        // resolution no longer matches, and the panel then goes to the display under the pointer.
        const auto same = std::find_if(screens.cbegin(), screens.cend(),
                                       [&](const Screens::Screen& s) { return s.frame == frame; });
        if (same != screens.cend()) {
            // Clearing first makes follow() measure the display again.
            currentScreen_.reset();
            follow(*same);
            return;
        }
    }
    currentScreen_.reset();
    if (const auto screen = env_.screens.underPointer())
        follow(*screen);
}

// MARK: automatic behaviours

void NotchController::installMonitors()
{
    connect(&env_.monitors, &GlobalMonitors::mouseDownElsewhere, this, &NotchController::globalMouseDown);
    connect(&env_.monitors, &GlobalMonitors::mouseMoved, this, &NotchController::globalMouseMoved);
    // Unlike the two connections, a plain handler is not removed when this object is destroyed, so
    // it holds a guarded pointer.
    QPointer<NotchController> self(this);
    env_.monitors.setLocalKeyDownHandler([self](const GlobalMonitors::KeyDown& key) {
        return self && self->localKeyDown(key.key, key.window);
    });
}

void NotchController::globalMouseDown()
{
    beginDragWatch();
    // The click itself hands the keyboard to the other application; nothing is given back here.
    if (!suppressAutoCollapse_)
        viewModel_.collapse();
}

void NotchController::globalMouseMoved()
{
    // The closed notch travels to the display the pointer is on; a hovered or open panel stays.
    if (viewModel_.phase() != NotchViewModel::Phase::idle || env_.screens.screens().size() < 2)
        return;
    if (const auto screen = env_.screens.underPointer())
        follow(*screen);
}

bool NotchController::localKeyDown(int key, quintptr window)
{
    const quintptr panelWindow = panel_ ? panel_->windowKey() : 0;
    if (window != panelWindow || key != Qt::Key_Escape)
        return false;
    // Escape works in two steps: from a tool back to the selector, then from the selector to
    // closed.
    if (viewModel_.selection())
        viewModel_.backToSelector();
    else
        dismiss();
    return true;
}

void NotchController::otherAppActivated()
{
    // The backend reports only regular applications other than this one.
    if (!suppressAutoCollapse_)
        viewModel_.collapse();
}

void NotchController::beginDragWatch()
{
    dragWatch_.cancel();
    if (!env_.settings.catchDraggedFiles())
        return;
    // The count at the time of the press is the baseline; a later difference while a button is
    // held is taken as a drag.
    dragWatchStartCount_ = env_.dragPasteboard.changeCount();
    dragWatchNoButtonBefore_ = false;
    QPointer<NotchController> self(this);
    dragWatch_ = env_.clock.every(kDragPollInterval, [self] {
        if (!self)
            return;
        NotchViewModel& vm = self->viewModel_;
        const bool noButton = self->env_.screens.pressedButtons() == Qt::NoButton;
        if (!noButton) {
            // A drag writes its pasteboard while the button is held.
            if (self->env_.dragPasteboard.changeCount() != self->dragWatchStartCount_ && !vm.isDragCatchArmed())
                vm.setDragCatch(true);
        } else if (self->dragWatchNoButtonBefore_) {
            // Two polls in a row without a button are needed to end the watch, so one such reading
            // is not enough. After a release this takes between 0.09 and 0.18 seconds.
            vm.setDragCatch(false);
            self->dragWatch_.cancel();
            return;
        }
        self->dragWatchNoButtonBefore_ = noButton;
    });
}

void NotchController::startHoverDismissWatch()
{
    hoverDismissWatch_.cancel();
    if (viewModel_.phase() != NotchViewModel::Phase::expanded || !viewModel_.openedByHover())
        return;
    hoverOutsideSince_.reset();
    QPointer<NotchController> self(this);
    hoverDismissWatch_ = env_.clock.every(kHoverPollInterval, [self] {
        if (!self)
            return;
        NotchViewModel& vm = self->viewModel_;
        auto end = [&] { self->hoverDismissWatch_.cancel(); };
        if (vm.phase() != NotchViewModel::Phase::expanded || !vm.openedByHover())
            return end();
        if (self->panel_ && self->panel_->isKey()) {
            // Clicked into (or otherwise made key): the panel now stays until closed another way.
            vm.setOpenedByHover(false);
            return end();
        }
        if (self->suppressAutoCollapse_ || self->isRouted()) {
            self->hoverOutsideSince_.reset();
            return;
        }
        if (self->pointerOverPanel(kHoverMargin)) {
            self->hoverOutsideSince_.reset();
            return;
        }
        const double now = self->env_.clock.now();
        if (!self->hoverOutsideSince_) {
            self->hoverOutsideSince_ = now;
        } else if (now - *self->hoverOutsideSince_ > kHoverAwayLimit) {
            vm.collapse();
            end();
        }
    });
}
