/*
 * Computes the panel's sizes from its state and moves it between idle, hover and expanded. Pointer
 * events lead from idle to hover and, after a delay, to an open panel; expand opens it directly
 * and a file drag opens it on landing zones. Each operation goes through the compare-and-notify
 * setters, so views learn of a change from signals and read the sizes again. Delayed work sits in
 * three task handles: hover opening, the drag watchdog and the end of routing. Operations that
 * make a pending task pointless cancel it first, and the callbacks check the state again when they
 * run.
 */
#include "Notch/NotchViewModel.h"

#include "Core/Motion.h"
#include "Modules/ModuleDescriptor.h"
#include "Notch/NotchHoverRequests.h"
#include "Platform/Feedback.h"
#include "Platform/Screens.h"
#include "Services/SettingsStore.h"

#include <QPointer>

#include <algorithm>

namespace {

constexpr double kBottomPadding = 18;
// Base heights leave out the top inset and the bottom padding. contentSize adds both, while select
// and expand subtract both to turn a shown height back into a base, so the two directions must
// stay in step.
constexpr double kToolBaseHeight = 150;
constexpr double kSelectorBaseHeight = 112;
constexpr double kRoutingBaseHeight = 104;
constexpr double kOpenWidth = 588;
constexpr double kWatchdogPeriod = 0.1;
constexpr double kRoutingGrace = 0.17;
constexpr double kCatchAreaWidth = 560;
constexpr double kCatchAreaHeight = 380;

} // namespace

NotchViewModel::NotchViewModel(SettingsStore& settings, Clock& clock, Screens& screens, Haptics& haptics,
                               QObject* parent)
    : QObject(parent), settings_(settings), clock_(clock), screens_(screens), haptics_(haptics)
{
    // Both settings feed contentSize but are not fields here, so no setter would announce their
    // changes.
    connect(&settings_, &SettingsStore::showAutomaticallyChanged, this, &NotchViewModel::sizeInputsChanged);
    connect(&settings_, &SettingsStore::activeModulesChanged, this, &NotchViewModel::sizeInputsChanged);
}

NotchViewModel::~NotchViewModel() = default;

// MARK: sizes

double NotchViewModel::contentHeightCap(VarekModule module)
{
    return ModuleDescriptor::of(module).contentHeightCap;
}

double NotchViewModel::topInset() const
{
    return metrics_.hasHardwareNotch ? metrics_.hardwareNotchSize.height() : metrics_.menuBarHeight;
}

QSizeF NotchViewModel::idleSize() const
{
    // Counts at least one module, so an empty list gives 22 + 30 = 52 and not 24. Three modules
    // give 66 + 12 + 30 = 108.
    const double n = std::max<double>(1, double(settings_.activeModules().size()));
    const double strip = 22 * n + 6 * (n - 1) + 30;
    if (metrics_.hasHardwareNotch)
        return {std::max(metrics_.hardwareNotchSize.width(), strip), metrics_.hardwareNotchSize.height() + 21};
    return {strip, metrics_.menuBarHeight};
}

QSizeF NotchViewModel::contentSize() const
{
    switch (phase_) {
    case Phase::idle: {
        // Hidden, it has no size: nothing is drawn and every click goes through to what is below.
        if (!settings_.showAutomatically() || coveredByFullscreen_)
            return {0, 0};
        const QSizeF idle = idleSize();
        // Hover and expanded sizes take no account of the armed catch; only the closed shape grows
        // with it.
        return isDragCatchArmed_ ? idle + QSizeF(44, 14) : idle;
    }
    case Phase::hover:
        return idleSize() + QSizeF(14, 5);
    case Phase::expanded:
        break;
    }
    double width = kOpenWidth;
    double base = kToolBaseHeight;
    // Landing zones win over a selection. Three targets give a width of 456 + 20 + 28 = 504.
    if (!dropTargets_.isEmpty()) {
        const double k = double(dropTargets_.size());
        width = 152 * k + 10 * (k - 1) + 28;
        base = kRoutingBaseHeight;
    } else if (!selection_) {
        base = kSelectorBaseHeight;
    } else if (requestedContentHeight_ && *requestedContentHeight_ > kToolBaseHeight) {
        // Only a request above 150 gets here, and the tool's cap limits it. A request of 120, or
        // none, leaves the base at 150; with a top inset of 32 the height is then 150 + 32 + 18 =
        // 200.
        base = std::min(*requestedContentHeight_, contentHeightCap(*selection_));
    }
    return {width, base + topInset() + kBottomPadding};
}

QSizeF NotchViewModel::interactionSize() const
{
    const QSizeF content = contentSize();
    if (phase_ == Phase::expanded)
        return content;
    // A hidden notch has to return here, because the maximum below would give it the idle size
    // plus a margin and it would take clicks again.
    if (content.isNull())
        return {0, 0};
    const QSizeF idle = idleSize();
    // The margins equal those of the hover phase, so going from idle to hover leaves this area
    // unchanged and the pointer at its edge does not fall in and out of it.
    return {std::max(content.width(), idle.width() + 14), std::max(content.height(), idle.height() + 5)};
}

QSizeF NotchViewModel::catchAreaSize() const
{
    const QSizeF size = interactionSize();
    if (!isDragCatchArmed_)
        return size;
    // The minimum also applies to a hidden notch: with content size zero, an armed catch still
    // covers 560 × 380.
    return {std::max(size.width(), kCatchAreaWidth), std::max(size.height(), kCatchAreaHeight)};
}

// MARK: notification

void NotchViewModel::sizeInputsChanged()
{
    Q_EMIT contentSizeChanged();
    Q_EMIT interactionSizeChanged();
}

void NotchViewModel::haptic()
{
    if (settings_.hapticFeedback())
        haptics_.perform();
}

// The one pattern of every observable setter: store, then notify only when the value differed.
#define QB_ASSIGN(field, value, signal, sizeInput) \
    do {                                           \
        const bool differs = !((field) == (value)); \
        (field) = (value);                         \
        if (differs) {                             \
            Q_EMIT signal();                       \
            if (sizeInput)                         \
                sizeInputsChanged();               \
        }                                          \
    } while (false)

// In these setters the last macro argument must be true for each field contentSize reads, or the
// window would keep an outdated size. The value is stored before the signals go out, so a directly
// connected slot reads the new one.
void NotchViewModel::setPhase(Phase p) { QB_ASSIGN(phase_, p, phaseChanged, true); }
void NotchViewModel::setSelection(std::optional<VarekModule> m) { QB_ASSIGN(selection_, m, selectionChanged, true); }
void NotchViewModel::setDropTargets(const VarekModuleList& t) { QB_ASSIGN(dropTargets_, t, dropTargetsChanged, true); }
void NotchViewModel::setHoveredDropZone(std::optional<VarekModule> m)
{
    QB_ASSIGN(hoveredDropZone_, m, hoveredDropZoneChanged, false);
}
void NotchViewModel::setDragCatchArmed(bool a) { QB_ASSIGN(isDragCatchArmed_, a, isDragCatchArmedChanged, true); }
void NotchViewModel::setOpenedByHover(bool v) { QB_ASSIGN(openedByHover_, v, openedByHoverChanged, false); }

void NotchViewModel::setMetrics(const NotchMetrics& m) { QB_ASSIGN(metrics_, m, metricsChanged, true); }

void NotchViewModel::setDropZoneFrames(const QHash<VarekModule, QRectF>& frames)
{
    QB_ASSIGN(dropZoneFrames_, frames, dropZoneFramesChanged, false);
}

void NotchViewModel::setRequestedContentHeight(std::optional<double> h)
{
    QB_ASSIGN(requestedContentHeight_, h, requestedContentHeightChanged, true);
}

#undef QB_ASSIGN

// MARK: operations

void NotchViewModel::collapse()
{
    hoverOpenTask_.cancel();
    setOpenedByHover(false);
    if (phase_ == Phase::idle)
        return;
    // The phase changes first because the idle size ignores selection, requested height and
    // targets. The later steps then announce changes without passing through another size.
    Motion::withAnimation(Motion::panel(), [this] {
        setPhase(Phase::idle);
        setSelection(std::nullopt);
        setRequestedContentHeight(std::nullopt);
        setDropTargets({});
        setHoveredDropZone(std::nullopt);
    });
}

void NotchViewModel::expand(std::optional<VarekModule> module, bool hoverInitiated)
{
    hoverOpenTask_.cancel();
    // Read before the phase changes, since both the starting height and the haptic depend on it.
    const bool wasExpanded = phase_ == Phase::expanded;
    setOpenedByHover(hoverInitiated);
    if (module) {
        // A tool opened on an open panel starts at the height shown now, until it reports its own.
        setRequestedContentHeight(wasExpanded ? std::optional<double>(std::max(0.0, contentSize().height() -
                                                                                       topInset() - kBottomPadding))
                                              : std::nullopt);
    }
    Motion::withoutAnimation([this] {
        setDropTargets({});
        setHoveredDropZone(std::nullopt);
    });
    Motion::withAnimation(Motion::panel(), [&] {
        setPhase(Phase::expanded);
        setSelection(module);
    });
    if (!wasExpanded)
        haptic();
}

void NotchViewModel::select(VarekModule module)
{
    // The height must be read before the selection changes, as contentSize depends on both. A tool
    // shown at base 300 hands 300 to the next one, up to that tool's cap. From the selector 112 is
    // stored, which is not above 150, so the tool opens at 150.
    setRequestedContentHeight(std::max(0.0, contentSize().height() - topInset() - kBottomPadding));
    Motion::withAnimation(Motion::panel(), [&] { setSelection(module); });
    haptic();
}

void NotchViewModel::backToSelector()
{
    // The requested height may stay behind: contentSize ignores it without a selection, and select
    // overwrites it.
    Motion::withAnimation(Motion::panel(), [this] { setSelection(std::nullopt); });
}

void NotchViewModel::pointerEntered()
{
    if (phase_ != Phase::idle || isDragCatchArmed_ || coveredByFullscreen_)
        return;
    Motion::withAnimation(Motion::snap(), [this] { setPhase(Phase::hover); });
    scheduleHoverOpen();
}

void NotchViewModel::pointerExited()
{
    hoverOpenTask_.cancel();
    if (phase_ == Phase::hover) {
        Motion::withAnimation(Motion::snap(), [this] { setPhase(Phase::idle); });
    } else if (phase_ == Phase::expanded && openedByHover_) {
        // A panel opened by hover is not closed here; the watch is asked to decide. One opened in
        // another way stays open when the pointer leaves.
        if (hoverRequests_)
            hoverRequests_->startHoverDismissWatch();
    }
}

void NotchViewModel::setCoveredByFullscreen(bool covered)
{
    if (covered == coveredByFullscreen_)
        return;
    // Stored before pointerExited, so that the size read during the change to idle is already
    // zero.
    coveredByFullscreen_ = covered;
    if (covered && phase_ == Phase::hover)
        pointerExited();
    // Needed because in the idle phase no setter has run that would announce the new size.
    sizeInputsChanged();
}

void NotchViewModel::setMenuShowing(bool showing)
{
    if (showing == menuShowing_)
        return;
    menuShowing_ = showing;
    if (showing)
        hoverOpenTask_.cancel();
    else if (phase_ == Phase::hover)
        scheduleHoverOpen();
}

void NotchViewModel::scheduleHoverOpen()
{
    // Cancelled before the conditions, so an early return leaves no older task waiting.
    hoverOpenTask_.cancel();
    const double delay = settings_.hoverOpenDelay();
    // A delay of 0 or less (or not a number) turns opening by hover off.
    if (!dropTargets_.isEmpty() || isDragCatchArmed_ || menuShowing_ || !(delay > 0))
        return;
    QPointer<NotchViewModel> self(this);
    hoverOpenTask_ = clock_.after(delay, [self] {
        if (!self || self->phase_ != Phase::hover || self->menuShowing_)
            return;
        if (self->hoverRequests_)
            self->hoverRequests_->openByHover();
        else
            self->expand(std::nullopt, true);
    });
}

void NotchViewModel::setDragCatch(bool armed)
{
    if (armed == isDragCatchArmed_)
        return;
    // While landing zones are shown the watchdog, not the drag watch, ends the catch.
    if (!armed && !dropTargets_.isEmpty())
        return;
    setDragCatchArmed(armed);
    if (armed) {
        startDragCatchWatchdog();
    } else {
        dragCatchWatchdog_.cancel();
        // The check above lets a disarm through only without landing zones, so this normally just
        // cancels a pending routing end.
        endRouting(false);
    }
}

void NotchViewModel::startDragCatchWatchdog()
{
    // Cleared so that a reading from an earlier run cannot count as the first of the two needed.
    watchdogNoButtonBefore_ = false;
    QPointer<NotchViewModel> self(this);
    dragCatchWatchdog_ = clock_.every(kWatchdogPeriod, [self] {
        if (!self)
            return;
        if (!self->isDragCatchArmed_) {
            self->dragCatchWatchdog_.cancel();
            return;
        }
        const bool noButton = self->screens_.pressedButtons() == Qt::NoButton;
        // Two ticks in a row without a button end the catch; a single such reading does not.
        if (noButton && self->watchdogNoButtonBefore_) {
            // Routing ends first, so that turning the catch off is not ignored.
            self->endRouting(false);
            self->setDragCatch(false);
            self->dragCatchWatchdog_.cancel();
            return;
        }
        self->watchdogNoButtonBefore_ = noButton;
    });
}

void NotchViewModel::beginRouting(const VarekModuleList& targets)
{
    hoverOpenTask_.cancel();
    // Cancelled before the comparison, so a drag that comes back with the same targets within the
    // grace period keeps its zones.
    routingExitTask_.cancel();
    if (targets == dropTargets_)
        return;
    const bool wasExpanded = phase_ == Phase::expanded;
    Motion::withAnimation(Motion::panel(), [&] {
        setDropTargets(targets);
        setSelection(std::nullopt);
        setRequestedContentHeight(std::nullopt);
        setPhase(Phase::expanded);
    });
    if (!wasExpanded)
        haptic();
}

void NotchViewModel::updateRouting(QPointF point)
{
    routingExitTask_.cancel();
    std::optional<VarekModule> zone;
    // Points on a frame's edge count as inside. QHash has no defined order, so the choice is only
    // certain while frames do not overlap.
    for (auto it = dropZoneFrames_.cbegin(); it != dropZoneFrames_.cend(); ++it) {
        if (it.value().contains(point)) {
            zone = it.key();
            break;
        }
    }
    // Without this return, each move within a zone would trigger the haptic again.
    if (zone == hoveredDropZone_)
        return;
    Motion::withAnimation(Motion::quick(), [&] { setHoveredDropZone(zone); });
    if (zone)
        haptic();
}

void NotchViewModel::scheduleRoutingEnd()
{
    if (dropTargets_.isEmpty())
        return;
    QPointer<NotchViewModel> self(this);
    routingExitTask_ = clock_.after(kRoutingGrace, [self] {
        if (self)
            self->endRouting(false);
    });
}

void NotchViewModel::endRouting(bool keepOpen)
{
    routingExitTask_.cancel();
    if (dropTargets_.isEmpty())
        return;
    // With the frames gone, updateRouting finds no zone until new ones are reported.
    Motion::withoutAnimation([this] { setDropZoneFrames({}); });
    Motion::withAnimation(Motion::panel(), [&] {
        setDropTargets({});
        setHoveredDropZone(std::nullopt);
        // With keepOpen the phase stays, and as beginRouting cleared the selection, the panel
        // falls back to the selector.
        if (!keepOpen && phase_ != Phase::idle)
            setPhase(Phase::idle);
    });
}
