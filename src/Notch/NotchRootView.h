#pragma once

#include "Core/AnimatedValue.h"
#include "Core/NotchShape.h"
#include "Core/NotchSurfacePainter.h"
#include "Modules/ModuleContainer.h"
#include "Notch/NotchDropDelegate.h"
#include "Notch/NotchRootLayout.h"
#include "Notch/SelectorView.h"
#include "Settings/SettingsSection.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Appearance;
class DropRouterView;
class EffectiveScheme;
class ModuleContext;
class NotchModuleHost;
class ModuleStrip;
class NotchViewModel;
class PanelControl;
class QMenu;
class SettingsStore;
class UpdateService;

// The one view that fills the panel's window: the closed shape with its peek strip, the hovered shape
// and the open panel with the selector, a tool, or the landing zones of a file drag. It draws the panel
// at the view model's content size, animated with Motion.panel (the window and its input shape follow
// the targets at once, through the controller), turns hover and clicks into calls of the view model and
// the panel, offers the context menu, receives file drags, and carries the zones' frames and the open
// tool's wanted height back into the view model from queued calls.
class NotchRootView final : public QWidget {
    Q_OBJECT

public:
    // What the panel's view is built with. Settings, updates, appearance and modules are required; a
    // panel left out (tests) is asked nothing, and `quit` left out ends the application.
    struct Services {
        SettingsStore* settings = nullptr;
        UpdateService* updates = nullptr;
        Appearance* appearance = nullptr;
        PanelControl* panel = nullptr;
        // Stand-ins for the tools' own drop receivers (tests).
        const NotchDropDelegate::Receivers* dropReceivers = nullptr;
        std::function<void(SettingsSection)> showSettings;
        std::function<void()> showOnboarding;
        std::function<void()> quit;
        // What the tool views are built with.
        ModuleContext* modules = nullptr;
    };

    NotchRootView(NotchViewModel& viewModel, const Services& services, QWidget* parent = nullptr);
    ~NotchRootView() override;

    // The layout of what is drawn now (the animated size) and of the view model's targets.
    NotchRootLayout currentLayout() const;
    NotchRootLayout targetLayout() const;
    NotchRootLayout::ContentKind contentKind() const { return kind_; }
    ColorScheme scheme() const;
    NotchRootLayout::Surface displayedSurface() const;
    double displayedPeekOpacity() const { return peekOpacity_.value(); }
    // The drawn outline in the view's coordinates.
    QPainterPath outline() const;

    QWidget* interactionFrame() const { return interaction_; }
    QWidget* panelLayer() const { return panelLayer_; }
    ModuleStrip* peekStrip() const { return peek_; }
    SelectorView* selector() const { return selector_; }
    ModuleContainer* container() const { return container_; }
    DropRouterView* router() const { return router_; }
    NotchDropDelegate& dropDelegate() const { return *dropDelegate_; }

    // The panel's context menu, owned by `parent`: "Settings…", "Welcome…", a separator, "Quit Quillbay".
    QMenu* makeContextMenu(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    SettingsStore& settings() const;
    PanelControl* panel() const;
    void refresh();
    void syncContent(const NotchRootLayout& target);
    void showModule(VarekModule module);
    void relayout();
    void reportZoneFrames(const NotchRootLayout& layout);
    void clicked();
    void showSettings(SettingsSection section);
    void showOnboarding();
    void quit();
    QPointF notchPoint(QPointF pos) const;

    NotchViewModel& viewModel_;
    Services services_;
    std::unique_ptr<EffectiveScheme> scheme_;
    std::unique_ptr<NotchDropDelegate> dropDelegate_;
    std::unique_ptr<NotchModuleHost> host_;
    NotchSurfacePainter painter_;

    QWidget* interaction_;
    QWidget* panelLayer_;
    ModuleStrip* peek_;
    QPointer<SelectorView> selector_;
    QPointer<ModuleContainer> container_;
    DropRouterView* router_;
    NotchRootLayout::ContentKind kind_ = NotchRootLayout::ContentKind::peek;

    Animated<QSizeF> size_;
    Animated<double> expansion_{0};
    Animated<NotchShape> shape_{NotchShape{11, 7}};
    Animated<double> peekOpacity_{0.42};

    QRectF paintedRect_;
    QHash<VarekModule, QRectF> reportedFrames_;
    bool pressed_ = false;
    bool dragInside_ = false;
    // The files the drag carries, asked of its source once when the drag comes in: each ask is a round
    // trip to the source, and a drag sends a move for every step of the pointer.
    QList<QUrl> dragUrls_;
    bool dragUrlsAsked_ = false;
    NotchDropDelegate::DropInfo dragInfo(const QMimeData* data, QPointF pos, bool askAgainIfNone = false);
};
