#pragma once

#include "Notch/NotchMetrics.h"
#include "Platform/Clock.h"
#include "Services/VarekModule.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

class Haptics;
class NotchHoverRequests;
class Screens;
class SettingsStore;

// The panel's whole display state and the one place its sizes are computed. Every setter compares
// first and notifies only on a change; contentSize and interactionSize are computed on every read and
// announce a change whenever one of their inputs changes.
class NotchViewModel final : public QObject {
    Q_OBJECT

public:
    enum class Phase { idle, hover, expanded };

    NotchViewModel(SettingsStore& settings, Clock& clock, Screens& screens, Haptics& haptics,
                   QObject* parent = nullptr);
    ~NotchViewModel() override;

    void setHoverRequests(NotchHoverRequests* requests) { hoverRequests_ = requests; }

    Phase phase() const { return phase_; }
    std::optional<VarekModule> selection() const { return selection_; }
    const NotchMetrics& metrics() const { return metrics_; }
    const VarekModuleList& dropTargets() const { return dropTargets_; }
    std::optional<VarekModule> hoveredDropZone() const { return hoveredDropZone_; }
    const QHash<VarekModule, QRectF>& dropZoneFrames() const { return dropZoneFrames_; }
    bool openedByHover() const { return openedByHover_; }
    bool isDragCatchArmed() const { return isDragCatchArmed_; }
    std::optional<double> requestedContentHeight() const { return requestedContentHeight_; }

    // Written by neighbours: the controller (metrics, openedByHover) and the root view (frames, height),
    // under the Motion transaction they choose. The operations below make their changes under their
    // own presets (Motion::withAnimation), so the views animate them together.
    void setMetrics(const NotchMetrics& metrics);
    void setOpenedByHover(bool value);
    void setDropZoneFrames(const QHash<VarekModule, QRectF>& frames);
    void setRequestedContentHeight(std::optional<double> height);

    QSizeF idleSize() const;
    QSizeF contentSize() const;
    QSizeF interactionSize() const;
    // Where a file drag can land: the interaction area, at least 560 × 380 while a drag is armed, so
    // that the drag finds the panel well below and beside the notch.
    QSizeF catchAreaSize() const;
    // The band at the top that the camera housing or the menu bar takes.
    double topInset() const;

    static double contentHeightCap(VarekModule module);

    void collapse();
    void expand(std::optional<VarekModule> module, bool hoverInitiated);
    void select(VarekModule module);
    void backToSelector();
    void pointerEntered();
    void pointerExited();
    // While the panel's context menu is up the pointer rests on the notch without meaning to open it:
    // no hover-open fires, so the panel never grows over the menu that holds the keyboard. When the
    // menu closes with the pointer still on the closed notch, the delay starts again.
    void setMenuShowing(bool showing);
    bool isMenuShowing() const { return menuShowing_; }
    // While the active window on the notch's screen is fullscreen the closed notch is hidden: it has no
    // size, so nothing of it is drawn or clicked. An open panel stays as it is.
    void setCoveredByFullscreen(bool covered);
    bool isCoveredByFullscreen() const { return coveredByFullscreen_; }
    void setDragCatch(bool armed);
    void beginRouting(const VarekModuleList& targets);
    void updateRouting(QPointF point);
    void scheduleRoutingEnd();
    void endRouting(bool keepOpen);

Q_SIGNALS:
    void phaseChanged();
    void selectionChanged();
    void metricsChanged();
    void dropTargetsChanged();
    void hoveredDropZoneChanged();
    void dropZoneFramesChanged();
    void openedByHoverChanged();
    void isDragCatchArmedChanged();
    void requestedContentHeightChanged();
    // An input of contentSize / interactionSize changed (also one in the settings store).
    void contentSizeChanged();
    void interactionSizeChanged();

private:
    void sizeInputsChanged();
    void haptic();
    void scheduleHoverOpen();
    void startDragCatchWatchdog();
    void setPhase(Phase p);
    void setSelection(std::optional<VarekModule> m);
    void setDropTargets(const VarekModuleList& targets);
    void setHoveredDropZone(std::optional<VarekModule> m);
    void setDragCatchArmed(bool armed);

    SettingsStore& settings_;
    Clock& clock_;
    Screens& screens_;
    Haptics& haptics_;
    NotchHoverRequests* hoverRequests_ = nullptr;

    Phase phase_ = Phase::idle;
    std::optional<VarekModule> selection_;
    NotchMetrics metrics_;
    VarekModuleList dropTargets_;
    std::optional<VarekModule> hoveredDropZone_;
    QHash<VarekModule, QRectF> dropZoneFrames_;
    TaskHandle hoverOpenTask_;
    TaskHandle dragCatchWatchdog_;
    TaskHandle routingExitTask_;
    bool openedByHover_ = false;
    bool isDragCatchArmed_ = false;
    bool menuShowing_ = false;
    bool coveredByFullscreen_ = false;
    std::optional<double> requestedContentHeight_;

    bool watchdogNoButtonBefore_ = false;
};
