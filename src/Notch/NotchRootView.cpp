/*
 * Turns the view model's state into widgets and a painted surface, and passes pointer and drag
 * input back. Each state change runs refresh(), which sets animation goals and picks the content;
 * the animated values then call relayout() or update() as they move. Two layouts result: the
 * target one, used to judge drags, and the current one, used for drawing and child geometry.
 * Clicks go to the panel control and drags to the drop delegate, both of which work on the same
 * view model, so their effects return through refresh().
 */
#include "Notch/NotchRootView.h"

#include "Core/EffectiveScheme.h"
#include "Core/NotchSurface.h"
#include "Modules/ModuleContext.h"
#include "Notch/DropRouterView.h"
#include "Modules/ModuleStrip.h"
#include "Notch/NotchModuleHost.h"
#include "Notch/NotchPanel.h"
#include "Notch/NotchViewModel.h"
#include "Notch/SelectorView.h"
#include "Platform/Application.h"
#include "Services/PanelControl.h"
#include "Services/SettingsStore.h"
#include "Services/UpdateService.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMetaObject>
#include <QPainter>

#include <cmath>

namespace {

// Rounds the edges, not the size, so rectangles that share an edge still meet. With x 10.4 and
// width 20.3 the right edge is 30.7: the result runs from 10 to 31, 21 wide, where rounding the
// width alone would give 20.
QRect pixelRect(const QRectF& r)
{
    const int x = int(std::lround(r.x()));
    const int y = int(std::lround(r.y()));
    return {x, y, int(std::lround(r.right())) - x, int(std::lround(r.bottom())) - y};
}

} // namespace

NotchRootView::NotchRootView(NotchViewModel& viewModel, const Services& services, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), services_(services)
{
    // These four are dereferenced without a check. The panel control and the callbacks for
    // settings, onboarding and quitting may be missing; their users test them first.
    Q_ASSERT(services_.settings && services_.updates && services_.appearance && services_.modules);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAcceptDrops(true);

    scheme_ = std::make_unique<EffectiveScheme>(
        settings(), *services_.appearance);
    dropDelegate_ = std::make_unique<NotchDropDelegate>(viewModel_, settings(), *services_.modules, services_.panel,
                                                        services_.dropReceivers);
    host_ = std::make_unique<NotchModuleHost>(viewModel_);

    // The interaction frame: hover, clicks and the context menu, in every phase.
    interaction_ = new QWidget(this);
    interaction_->setAttribute(Qt::WA_TranslucentBackground);
    // A plain QWidget has no handlers of ours, so its pointer events are caught in eventFilter().
    interaction_->installEventFilter(this);
    // The panel layer clips the content; closed, it lets every event fall through to the frame.
    panelLayer_ = new QWidget(interaction_);
    panelLayer_->setAttribute(Qt::WA_TranslucentBackground);

    peek_ = new ModuleStrip(panelLayer_);
    peek_->setSettings(&settings());
    peek_->setContext(services_.modules);
    peek_->setOpenness(0);
    peek_->setActive(std::nullopt);
    router_ = new DropRouterView(panelLayer_);

    // Connected only after the strip and the router exist, because relayout() places both without
    // a null check. The selector and the tool container may still be null then.
    size_.setOnChange([this] { relayout(); });
    expansion_.setOnChange([this] { update(); });
    shape_.setOnChange([this] { relayout(); });
    peekOpacity_.setOnChange([this] { peek_->setPeekOpacity(peekOpacity_.value()); });

    // One handler serves all these signals because refresh() reads the whole state again,
    // whichever of them came and in whatever order.
    const auto refreshNow = [this] { refresh(); };
    for (auto signal : {&NotchViewModel::phaseChanged, &NotchViewModel::selectionChanged,
                        &NotchViewModel::dropTargetsChanged, &NotchViewModel::hoveredDropZoneChanged,
                        &NotchViewModel::isDragCatchArmedChanged, &NotchViewModel::metricsChanged,
                        &NotchViewModel::contentSizeChanged, &NotchViewModel::interactionSizeChanged})
        connect(&viewModel_, signal, this, refreshNow);
    connect(&settings(), &SettingsStore::activeModulesChanged, this, refreshNow);
    connect(&settings(), &SettingsStore::notchThemeChanged, this, [this] { update(); });
    connect(scheme_.get(), &EffectiveScheme::changed, this,
            [this] { EffectiveScheme::setOverride(this, scheme_->scheme()); });
    EffectiveScheme::setOverride(this, scheme_->scheme());

    // The first picture shows the state as it is, without motion.
    Motion::withoutAnimation([this] { refresh(); });
    // Ends anything still in motion, so that the values the first paint reads are the targets.
    size_.finish();
    expansion_.finish();
    shape_.finish();
    peekOpacity_.finish();
}

NotchRootView::~NotchRootView() = default;

SettingsStore& NotchRootView::settings() const
{
    return *services_.settings;
}

PanelControl* NotchRootView::panel() const
{
    return services_.panel;
}

ColorScheme NotchRootView::scheme() const
{
    return scheme_->scheme();
}

NotchRootLayout NotchRootView::targetLayout() const
{
    return NotchRootLayout::compute(NotchRootLayout::Inputs::of(viewModel_, size()));
}

// The target layout with the moving values put in. Only the drawn size, the surface and the peek
// opacity follow the animation; the interaction size and the catch area are passed in at their
// final values.
NotchRootLayout NotchRootView::currentLayout() const
{
    NotchRootLayout::Inputs in = NotchRootLayout::Inputs::of(viewModel_, size());
    in.contentSize = size_.value();
    NotchRootLayout l = NotchRootLayout::compute(in);
    l.surface = displayedSurface();
    l.peekOpacity = peekOpacity_.value();
    return l;
}

NotchRootLayout::Surface NotchRootView::displayedSurface() const
{
    const NotchShape shape = shape_.value();
    return {expansion_.value(), shape.bottomRadius, shape.topRadius};
}

QPainterPath NotchRootView::outline() const
{
    // Gives an empty path while nothing is drawn.
    const NotchRootLayout l = currentLayout();
    if (l.panelRect.isEmpty())
        return {};
    return shape_.value().path(l.panelRect);
}

// MARK: following the view model

void NotchRootView::refresh()
{
    const NotchRootLayout target = targetLayout();
    // The size always moves with the panel's preset; radii and expansion with the change's own.
    size_.animateTo(viewModel_.contentSize(), Motion::panel());
    expansion_.set(target.surface.expansion);
    shape_.set(NotchShape{target.surface.bottomRadius, target.surface.topRadius});
    peekOpacity_.animateTo(target.peekOpacity, Motion::snap());
    syncContent(target);
    // Needed even when no animated value changes: a new interaction size, or a selector or
    // container just created, must still get its geometry.
    relayout();
}

void NotchRootView::syncContent(const NotchRootLayout& target)
{
    using Kind = NotchRootLayout::ContentKind;
    // Kept for reportZoneFrames(), which runs on later animation steps and must know whether the
    // zones are the content.
    kind_ = target.content;

    peek_->setModules(settings().activeModules());
    peek_->setVisible(kind_ == Kind::peek);

    if (kind_ == Kind::selector) {
        // Built on first use and afterwards only hidden, so the selector outlives a visit to a
        // tool, unlike the tool containers.
        if (!selector_) {
            selector_ = new SelectorView(
                viewModel_,
                SelectorView::Services{&settings(), services_.updates,
                                       [this](SettingsSection s) { showSettings(s); }, services_.modules},
                panelLayer_);
        }
        selector_->show();
    } else if (selector_) {
        selector_->hide();
    }

    const std::optional<VarekModule> selection = viewModel_.selection();
    if (kind_ == Kind::module && selection) {
        showModule(*selection);
    } else if (container_) {
        // Later: this may run inside the container's own call (its back control).
        container_->hide();
        container_->deleteLater();
        container_ = nullptr;
    }

    // Targets are passed on only while routing. When it ends, the router keeps its last zones and
    // can still draw them while it fades out.
    if (kind_ == Kind::router) {
        router_->setTargets(viewModel_.dropTargets());
        router_->setHovered(viewModel_.hoveredDropZone());
    }
    router_->setPresented(kind_ == Kind::router);
    // The selector and the containers are created after the router and would otherwise lie above
    // it, covering its fade.
    router_->raise();
}

void NotchRootView::showModule(VarekModule module)
{
    // refresh() comes here for any state change, a new content height included. Without this
    // return each one would rebuild the tool and lose its view state.
    if (container_ && container_->module() == module)
        return;
    if (container_) {
        container_->hide();
        container_->deleteLater();
    }
    // A fresh tool view for every choice: the previous tool's view state goes with its container.
    container_ = new ModuleContainer(module, *host_,
                                     *services_.modules, panelLayer_);
    // Qt leaves a child hidden when it is added to a parent that is already visible, so it must be
    // shown explicitly.
    container_->show();
}


void NotchRootView::relayout()
{
    const NotchRootLayout l = currentLayout();
    interaction_->setGeometry(l.interactionRect);
    // The panel layer is a child of the interaction frame, so its rectangle is taken relative to
    // that frame: a panel at x 310 in a frame at x 300 goes to x 10.
    const QRect panel = pixelRect(l.panelRect.translated(-QPointF(l.interactionRect.topLeft())));
    panelLayer_->setGeometry(panel);
    // The attribute covers the layer's children too, so on a closed panel the strip cannot take a
    // press from the interaction frame.
    panelLayer_->setAttribute(Qt::WA_TransparentForMouseEvents, !l.panelTakesPointer);

    // In the panel layer's coordinates, hence x 0 and the top inset as y. Every kind of content
    // gets the same rectangle, which keeps them aligned when one replaces another.
    const QRect content = pixelRect(QRectF(0, l.topInset, l.contentRect.width(), l.contentRect.height()));
    peek_->setGeometry(content);
    if (selector_)
        selector_->setGeometry(content);
    if (container_)
        container_->setGeometry(content);
    router_->setGeometry(content);
    // Must follow the router's setGeometry(), since the zone frames are laid out within its
    // current size.
    reportZoneFrames(l);

    // Where no compositor blends translucency, the window is cut to the drawn outline.
    if (auto* window = qobject_cast<NotchPanel*>(parentWidget()))
        window->setVisibleOutline(outline());

    NotchSurface surface;
    surface.expansion = expansion_.value();
    surface.bottomRadius = shape_.value().bottomRadius;
    surface.topRadius = shape_.value().topRadius;
    // The surface can paint beyond the panel rectangle, so its overhang belongs to the area to
    // refresh.
    const QRectF drawn = l.panelRect.isEmpty() ? QRectF() : l.panelRect.marginsAdded(surface.overhang(l.panelRect.size()));
    // Covers the previous picture as well as the new one; otherwise a shrinking panel would leave
    // its old edge on screen. The extra pixel on each side takes in edges softened by
    // antialiasing.
    update(pixelRect(drawn.united(paintedRect_)).adjusted(-1, -1, 1, 1));
    paintedRect_ = drawn;
}

void NotchRootView::reportZoneFrames(const NotchRootLayout& layout)
{
    // The router is still laid out when other content shows, but its zones are no drop targets
    // then.
    if (kind_ != NotchRootLayout::ContentKind::router)
        return;
    // The "notch" space is the drop frame's: drag points arrive in it.
    const QPointF offset = QPointF(router_->mapTo(this, QPoint(0, 0)) - layout.catchRect.topLeft());
    QHash<VarekModule, QRectF> frames = router_->zoneFrames();
    for (QRectF& frame : frames)
        frame.translate(offset);
    // relayout() runs on every animation step; this keeps steps that move no zone from queuing a
    // call.
    if (frames == reportedFrames_)
        return;
    reportedFrames_ = frames;
    // Never inside the update that produced them; the last report wins.
    QMetaObject::invokeMethod(
        this,
        [this, frames] {
            // Checked when the queued call runs, as the drag may have ended in the meantime. Late
            // frames must not reach a view model that is no longer routing.
            if (!viewModel_.dropTargets().isEmpty())
                viewModel_.setDropZoneFrames(frames);
        },
        Qt::QueuedConnection);
}

void NotchRootView::resizeEvent(QResizeEvent*)
{
    relayout();
}

void NotchRootView::paintEvent(QPaintEvent*)
{
    // Paints only the surface, at the animated size; the content consists of child widgets that
    // draw themselves above it.
    const NotchRootLayout l = currentLayout();
    if (l.panelRect.isEmpty())
        return;
    NotchSurface surface;
    surface.scheme = scheme();
    surface.expansion = l.surface.expansion;
    surface.bottomRadius = l.surface.bottomRadius;
    surface.topRadius = l.surface.topRadius;
    surface.theme = settings().notchTheme();
    QPainter p(this);
    painter_.paint(p, l.panelRect, surface);
}

// MARK: pointer

bool NotchRootView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != interaction_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        viewModel_.pointerEntered();
        break;
    case QEvent::Leave:
        // A press counts only while the pointer stays: leaving before the release voids the click.
        pressed_ = false;
        viewModel_.pointerExited();
        break;
    case QEvent::MouseButtonPress:
        pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        // Consuming the left press keeps QWidget's default handler from ignoring it, which would
        // send it on to the parent. Other buttons go the default way.
        return pressed_;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A click needs both halves, a left press seen here and a left release inside the frame,
        // so dragging off the panel cancels it.
        const bool click = pressed_ && mouse->button() == Qt::LeftButton &&
                           interaction_->rect().contains(mouse->position().toPoint());
        pressed_ = false;
        if (click)
            clicked();
        return click;
    }
    case QEvent::ContextMenu: {
        QMenu* menu = makeContextMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The panel holds still under its menu until the menu has gone.
        viewModel_.setMenuShowing(true);
        connect(menu, &QMenu::aboutToHide, &viewModel_, [vm = &viewModel_] { vm->setMenuShowing(false); });
        // Covers a menu that is destroyed without hiding first, which would leave the panel held.
        // After a normal close both connections fire, and the second just sets false again.
        connect(menu, &QObject::destroyed, &viewModel_, [vm = &viewModel_] { vm->setMenuShowing(false); });
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void NotchRootView::clicked()
{
    // An open panel's controls handle their own clicks.
    if (viewModel_.phase() == NotchViewModel::Phase::expanded)
        return;
    // Asks for the keyboard and marks the opening as not caused by hovering, so the controller
    // stops its hover watch and the panel does not close when the pointer wanders off.
    if (PanelControl* p = panel())
        p->present(std::nullopt, true, false);
}

QMenu* NotchRootView::makeContextMenu(QWidget* parent)
{
    // The caller sees to deletion. The actions use this view as their context, so they are
    // disconnected if it goes first.
    auto* menu = new QMenu(parent);
    menu->addAction(QStringLiteral("Settings…"), this, [this] { showSettings(SettingsSection::general); });
    menu->addAction(QStringLiteral("Welcome…"), this, [this] { showOnboarding(); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Quit Quillbay"), this, [this] { quit(); });
    return menu;
}

void NotchRootView::showSettings(SettingsSection section)
{
    if (services_.showSettings)
        services_.showSettings(section);
}

void NotchRootView::showOnboarding()
{
    if (services_.showOnboarding)
        services_.showOnboarding();
}

void NotchRootView::quit()
{
    if (services_.quit)
        services_.quit();
    else
        Application::shared().terminate();
}

// MARK: file drags

QPointF NotchRootView::notchPoint(QPointF pos) const
{
    // Measured from the target layout, so a resting pointer keeps its coordinates while the panel
    // animates. With the catch rectangle at (110, 0), the point (300, 40) becomes (190, 40).
    return pos - QPointF(targetLayout().catchRect.topLeft());
}

NotchDropDelegate::DropInfo NotchRootView::dragInfo(const QMimeData* data, QPointF pos, bool askAgainIfNone)
{
    // Move events come in quick succession, so the source is asked for its URLs once and the
    // answer, even an empty one, is kept until a leave or a drop clears it.
    if (!dragUrlsAsked_ || (askAgainIfNone && dragUrls_.isEmpty())) {
        dragUrls_ = NotchDropDelegate::DropInfo::from(data, {}).fileUrls;
        dragUrlsAsked_ = true;
    }
    NotchDropDelegate::DropInfo info;
    info.location = notchPoint(pos);
    info.fileUrls = dragUrls_;
    return info;
}

void NotchRootView::dragEnterEvent(QDragEnterEvent* event)
{
    dragInside_ = false;
    const QPointF pos = event->position();
    const auto info = dragInfo(event->mimeData(), pos);
    // The whole window accepts drops as far as Qt is concerned; only the catch rectangle counts
    // here.
    if (!targetLayout().catchRect.contains(pos.toPoint()) || !dropDelegate_->validateDrop(info)) {
        event->ignore();
        return;
    }
    dragInside_ = true;
    // Proposing a copy means the source is not told to remove its files, as a move would.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    dropDelegate_->dropEntered(info);
}

void NotchRootView::dragMoveEvent(QDragMoveEvent* event)
{
    const QPointF pos = event->position();
    const bool inside = targetLayout().catchRect.contains(pos.toPoint());
    const auto info = dragInfo(event->mimeData(), pos);
    if (!inside) {
        // Reports the exit once per crossing; further moves outside find the flag already cleared.
        if (dragInside_)
            dropDelegate_->dropExited();
        dragInside_ = false;
        event->ignore();
        return;
    }
    if (!dragInside_) {
        // Back into the drop frame: it is judged as a fresh arrival.
        if (!dropDelegate_->validateDrop(info)) {
            event->ignore();
            return;
        }
        dragInside_ = true;
        dropDelegate_->dropEntered(info);
    }
    // Reached only inside the frame and after dropEntered(), so the delegate never gets an update
    // for a drag it has not let in.
    dropDelegate_->dropUpdated(info);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void NotchRootView::dragLeaveEvent(QDragLeaveEvent*)
{
    dragUrls_.clear();
    dragUrlsAsked_ = false;
    if (dragInside_)
        dropDelegate_->dropExited();
    dragInside_ = false;
}

void NotchRootView::dropEvent(QDropEvent* event)
{
    const QPointF pos = event->position();
    // The files the drag carried when it came in; asked again only when that ask found none (a busy
    // source can miss a request).
    auto info = dragInfo(event->mimeData(), pos, true);
    // Qt sends no leave event after a drop, so the drag's state is reset here. `info` holds its
    // own copy of the list and is unaffected.
    dragUrls_.clear();
    dragUrlsAsked_ = false;
    const bool wasInside = dragInside_;
    dragInside_ = false;
    // The order matters: performDrop() runs only for a drag that was let in. It returns false when
    // no tool is the target, and the event is then ignored so that the source learns the drop was
    // refused.
    if (!wasInside || !dropDelegate_->performDrop(info)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
