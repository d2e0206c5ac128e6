/*
 * Joins the panel window to the view model. Signals and polls from the environment's services
 * become view model calls such as collapse() or setDragCatch(), and the view model's size changes
 * come back as window geometry. The window exists only after start(), so window work before that
 * returns early. Several automatic collapses check one shared hold flag first, while dismiss() and
 * collapse() ignore it.
 */
#pragma once

#include "Notch/NotchHoverRequests.h"
#include "Notch/NotchViewModel.h"
#include "Platform/Screens.h"
#include "Services/PanelControl.h"

#include <QObject>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ActiveApplication;
class Application;
class DragPasteboard;
class GlobalMonitors;
class Haptics;
class NotchPanel;
class PanelWindow;

// The collaborators of the panel's controller.
struct NotchEnvironment {
    // Held by reference, also in the controller's own copy, so each service must outlive the
    // controller.
    SettingsStore& settings;
    Clock& clock;
    Screens& screens;
    GlobalMonitors& monitors;
    DragPasteboard& dragPasteboard;
    ActiveApplication& activeApplication;
    Application& application;
    Haptics& haptics;
    PanelWindow& panelWindow;
};

// Owns the panel window and is the one way other parts open, close and steer it: start-up, opening
// and closing, the collapse hold, window placement and sizing, following displays, and the automatic
// collapses and watches.
class NotchController final : public QObject, public PanelControl, private NotchHoverRequests {
    Q_OBJECT

public:
    // In seconds. Growth is applied at once; shrinking waits this long after the latest size
    // update, because each update restarts the wait.
    static constexpr double kShrinkDelay = 0.52;
    static constexpr double kDragPollInterval = 0.09;
    static constexpr double kHoverPollInterval = 0.12;
    // Compared at polls 0.12 s apart: 0.36 s after the first poll outside is not enough, so the
    // collapse comes at 0.48 s.
    static constexpr double kHoverAwayLimit = 0.42;
    static constexpr double kHoverMargin = 10;

    explicit NotchController(NotchEnvironment environment, QObject* parent = nullptr);
    // The program's one instance (the composition root's).
    static NotchController& shared();
    ~NotchController() override;

    // Builds the view that fills the panel (the root view), when start() creates the panel.
    void setContentViewFactory(std::function<QWidget*(NotchViewModel&)> factory);

    void start();

    void present(std::optional<VarekModule> module, bool takeFocus, bool hoverInitiated) override;
    void dismiss() override;
    void collapse() override { viewModel_.collapse(); }
    bool isExpanded() const override { return viewModel_.phase() == NotchViewModel::Phase::expanded; }
    void setSuppressAutoCollapse(bool hold) override { suppressAutoCollapse_ = hold; }
    bool suppressAutoCollapse() const { return suppressAutoCollapse_; }
    // A delay that is zero, negative or NaN ends the hold at once.
    void releaseAutoCollapse(double afterSeconds) override;
    void makeKey() override;

    void follow(const Screens::Screen& screen);
    void startHoverDismissWatch() override;

    NotchViewModel& viewModel() { return viewModel_; }
    NotchPanel* panel() const { return panel_.get(); }
    std::optional<Screens::Screen> currentScreen() const { return currentScreen_; }

    // Adds 92 × 46 to the rounded-up interaction size: 300 × 40 gives 392 × 86, raised to 680 ×
    // 380 while routed, never above 900 × 700.
    QSize desiredWindowSize() const;

private:
    void openByHover() override;
    void observeGeometry();
    void applyGeometry();
    void applyWindowSize(QSize size);
    void updateWindowSize();
    void screenParametersChanged();
    void otherAppActivated();
    void updateFullscreenCover();
    void installMonitors();
    void globalMouseDown();
    void globalMouseMoved();
    bool localKeyDown(int key, quintptr window);
    void beginDragWatch();
    bool isRouted() const;
    bool pointerOverPanel(double margin) const;

    // Must stay declared before viewModel_, which is constructed from its references.
    NotchEnvironment env_;
    NotchViewModel viewModel_;
    std::unique_ptr<NotchPanel> panel_;
    std::function<QWidget*(NotchViewModel&)> contentViewFactory_;
    std::optional<Screens::Screen> currentScreen_;
    TaskHandle dragWatch_;
    TaskHandle shrinkTask_;
    TaskHandle hoverDismissWatch_;
    TaskHandle geometryTask_;
    std::vector<TaskHandle> releaseTasks_;
    bool suppressAutoCollapse_ = false;
    bool started_ = false;

    // The count at mouse-down; a different one while a button is held means a drag has begun.
    quint64 dragWatchStartCount_ = 0;
    bool dragWatchNoButtonBefore_ = false;
    std::optional<double> hoverOutsideSince_;
};
