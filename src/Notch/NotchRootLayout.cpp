/*
 * Computes the root view's geometry and look from a snapshot of the view model, without touching a
 * widget. Inputs::of takes the snapshot; a caller may replace its contentSize with an animated one
 * before compute derives the rest. The helpers for kind, surface, opacity and inset depend only on
 * their arguments.
 */
#include "Notch/NotchRootLayout.h"

#include <cmath>

namespace {

constexpr double kExpandedBottomPadding = 18;

} // namespace

NotchRootLayout::Inputs NotchRootLayout::Inputs::of(const NotchViewModel& viewModel, QSize bounds)
{
    Inputs in;
    in.phase = viewModel.phase();
    in.selection = viewModel.selection();
    in.routing = !viewModel.dropTargets().isEmpty();
    in.dragArmed = viewModel.isDragCatchArmed();
    in.metrics = viewModel.metrics();
    in.contentSize = viewModel.contentSize();
    in.interactionSize = viewModel.interactionSize();
    in.catchArea = viewModel.catchAreaSize();
    in.bounds = bounds;
    return in;
}

NotchRootLayout::ContentKind NotchRootLayout::contentKind(NotchViewModel::Phase phase, bool routing,
                                                          std::optional<VarekModule> selection)
{
    // A closed panel shows the peek strip even with a tool selected or drop targets present. In an
    // open one, drop targets cover the selected tool without clearing the selection.
    if (phase != NotchViewModel::Phase::expanded)
        return ContentKind::peek;
    if (routing)
        return ContentKind::router;
    return selection ? ContentKind::module : ContentKind::selector;
}

NotchRootLayout::Surface NotchRootLayout::surfaceFor(NotchViewModel::Phase phase)
{
    switch (phase) {
    case NotchViewModel::Phase::idle: return {0, 11, 7};
    case NotchViewModel::Phase::hover: return {0.16, 13, 8};
    case NotchViewModel::Phase::expanded: return {1, 26, 12};
    }
    return {};
}

double NotchRootLayout::peekOpacityFor(NotchViewModel::Phase phase, bool dragArmed)
{
    if (phase == NotchViewModel::Phase::hover)
        return 0.82;
    return dragArmed ? 0.85 : 0.42;
}

double NotchRootLayout::contentTopInset(const NotchMetrics& metrics, NotchViewModel::Phase phase)
{
    // With a menu bar of 24 and no notch the inset is 0 when closed and 24 when open; a notch 32
    // high gives 32 in each phase.
    if (!metrics.hasHardwareNotch && phase != NotchViewModel::Phase::expanded)
        return 0;
    return metrics.hasHardwareNotch ? metrics.hardwareNotchSize.height() : metrics.menuBarHeight;
}

QRect NotchRootLayout::topCentred(QSize bounds, QSizeF size)
{
    const int w = int(std::ceil(size.width()));
    const int h = int(std::ceil(size.height()));
    if (w <= 0 || h <= 0)
        return {};
    return {(bounds.width() - w) / 2, 0, w, h};
}

NotchRootLayout NotchRootLayout::compute(const Inputs& in)
{
    NotchRootLayout l;
    l.content = contentKind(in.phase, in.routing, in.selection);
    l.topInset = contentTopInset(in.metrics, in.phase);
    l.bottomPadding = in.phase == NotchViewModel::Phase::expanded ? kExpandedBottomPadding : 0;
    l.surface = surfaceFor(in.phase);
    l.peekOpacity = peekOpacityFor(in.phase, in.dragArmed);
    l.panelTakesPointer = in.phase == NotchViewModel::Phase::expanded;
    l.catchRect = topCentred(in.bounds, in.catchArea);
    l.interactionRect = topCentred(in.bounds, in.interactionSize);

    // Negative sizes count as zero. In bounds 900 wide, an open panel of 600 by 400 with a top
    // inset of 24 starts at x 150 and leaves 400 - 24 - 18 = 358 for the content.
    const QSizeF size = in.contentSize.expandedTo(QSizeF(0, 0));
    l.panelRect = QRectF((in.bounds.width() - size.width()) / 2, 0, size.width(), size.height());
    const double contentHeight = std::max(0.0, size.height() - l.topInset - l.bottomPadding);
    l.contentRect = QRectF(l.panelRect.x(), l.topInset, size.width(), contentHeight);
    return l;
}
