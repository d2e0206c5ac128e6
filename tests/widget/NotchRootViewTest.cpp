/*
 * Checks the root view from end to end: how the view model's phase becomes geometry and content,
 * and how clicks, hover, menus, height reports and file drags travel back to it. Most tests send
 * Qt events straight to the view or its interaction frame, then read the view model, the view and
 * the shared log. Some work is queued on purpose, so several tests check that nothing has happened
 * yet, drain the events and check again. Timed behaviour moves only when the fake clock is
 * advanced.
 */
#include "NotchRootFixture.h"

#include "Core/EffectiveScheme.h"
#include "Modules/ModuleHost.h"
#include "Modules/ModuleStrip.h"
#include "Notch/DropRouterView.h"
#include "Notch/SelectorView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

using Kind = NotchRootLayout::ContentKind;
using Phase = NotchViewModel::Phase;

// One row of the layout table: the state to prepare and what the root view has to show for it. A
// width of −1 in interaction means that the size is not compared.
struct LayoutCase {
    const char* name;
    std::function<void(NotchViewModel&, SettingsStore&)> setUp;
    Kind kind;
    double topInset;
    NotchRootLayout::Surface surface;
    double peekOpacity;
    bool takesPointer;
    QSize catchArea;       // at least this
    QSize interaction;     // exactly this (a tool's height is its own)
};


} // namespace

TEST(NotchRootLayout, FollowsThePhase)
{
    const NotchMetrics notched{true, QSizeF(185, 32), 24};
    const LayoutCase cases[] = {
        {"closed without a notch", [](auto&, auto&) {}, Kind::peek, 0, {0, 11, 7}, 0.42, false,
         {206, 29}, {206, 29}},
        {"closed with a notch", [&](auto& vm, auto&) { vm.setMetrics(notched); }, Kind::peek, 32,
         {0, 11, 7}, 0.42, false, {206, 58}, {206, 58}},
        {"hovered", [](auto& vm, auto&) { vm.pointerEntered(); }, Kind::peek, 0, {0.16, 13, 8}, 0.82, false,
         {206, 29}, {206, 29}},
        {"armed", [](auto& vm, auto&) { vm.setDragCatch(true); }, Kind::peek, 0, {0, 11, 7}, 0.85, false,
         {560, 380}, {236, 38}},
        {"selector", [](auto& vm, auto&) { vm.expand(std::nullopt, false); }, Kind::selector, 24,
         {1, 26, 12}, 0.42, true, {588, 154}, {588, 154}},
        {"a tool", [](auto& vm, auto&) { vm.expand(VarekModule::color, false); }, Kind::module, 24,
         {1, 26, 12}, 0.42, true, {588, 192}, {-1, -1}},
        {"routing", [](auto& vm, auto&) { vm.beginRouting({VarekModule::assets, VarekModule::imageInfo}); },
         Kind::router, 24, {1, 26, 12}, 0.42, true, {342, 146}, {342, 146}},
        {"not shown automatically", [](auto&, auto& s) { s.setShowAutomatically(false); }, Kind::peek, 0,
         {0, 11, 7}, 0.42, false, {0, 0}, {0, 0}},
        {"not shown automatically, armed", [](auto& vm, auto& s) {
             // With automatic showing off, the area that reacts to the pointer is empty, yet an
             // armed drag still gets the full catch area. The two rectangles are therefore checked
             // separately.
             s.setShowAutomatically(false);
             vm.setDragCatch(true);
         },
         Kind::peek, 0, {0, 11, 7}, 0.85, false, {560, 380}, {0, 0}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new environment for each row, since the set-up changes phase and settings that would
        // leak into the next one.
        NotchRootEnv fx;
        // Runs before the view exists, so each row tests a view built in that state, not one that
        // moved into it.
        c.setUp(fx.viewModel, fx.settings);
        NotchRootView& root = fx.root();
        const NotchRootLayout l = root.targetLayout();
        EXPECT_EQ(l.content, c.kind);
        EXPECT_EQ(root.contentKind(), c.kind);
        EXPECT_DOUBLE_EQ(l.topInset, c.topInset);
        EXPECT_EQ(l.surface, c.surface);
        // The displayed surface can be compared at once because animations finish immediately
        // here.
        EXPECT_EQ(root.displayedSurface(), c.surface);
        EXPECT_DOUBLE_EQ(l.peekOpacity, c.peekOpacity);
        EXPECT_EQ(l.panelTakesPointer, c.takesPointer);
        EXPECT_GE(l.catchRect.width(), c.catchArea.width());
        EXPECT_GE(l.catchRect.height(), c.catchArea.height());
        if (c.interaction.width() >= 0) {
            EXPECT_EQ(l.interactionRect.size(), c.interaction);
        }
        EXPECT_EQ(QSizeF(l.interactionRect.size()), fx.viewModel.interactionSize());
        // Everything hangs from the top centre of the window.
        EXPECT_EQ(l.catchRect.top(), 0);
        // An empty rectangle has no useful centre, as in the rows that are not shown
        // automatically.
        if (!l.interactionRect.isEmpty()) {
            EXPECT_EQ(l.interactionRect.center().x(), l.catchRect.center().x());
        }
        // The content sits below the inset and, open, 18 above the bottom edge.
        const QSizeF content = fx.viewModel.contentSize();
        EXPECT_DOUBLE_EQ(l.contentRect.top(), c.topInset);
        if (c.kind != Kind::peek) {
            EXPECT_DOUBLE_EQ(l.contentRect.height(), content.height() - c.topInset - 18);
        }
        EXPECT_EQ(l.panelRect.size(), content);
    }
}

TEST_F(NotchRootFixture, ClosedClicksOpenTheSelectorWithFocusAndPeekGlyphsTakeNone)
{
    NotchRootView& root = this->root();
    const QPoint centre = root.targetLayout().interactionRect.center();
    // The glyphs lie under the point, but the closed panel layer lets the click through to the frame.
    EXPECT_EQ(root.childAt(centre), root.interactionFrame());
    // The event goes straight to the widget found, so the point has to be in that widget's own
    // coordinates.
    QTest::mouseClick(root.childAt(centre), Qt::LeftButton, {}, root.interactionFrame()->mapFrom(&root, centre));
    EXPECT_EQ(log, QStringList{QStringLiteral("present selector focus=1 hover=0")});

    log.clear();
    // The panel only records the request, so the view model is still closed and a second click can
    // be tried from the hover phase. The result is the same: focus is asked for and the opening
    // does not count as one by hover.
    viewModel.pointerEntered();
    QTest::mouseClick(root.interactionFrame(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(log, QStringList{QStringLiteral("present selector focus=1 hover=0")});

    log.clear();
    viewModel.expand(std::nullopt, false);
    // Read again because the interaction area has grown with the selector.
    const QPoint open = root.targetLayout().interactionRect.center();
    QWidget* hit = root.childAt(open);
    // Once open, the panel layer takes the pointer itself, so the frame is no longer the widget
    // under the point.
    ASSERT_NE(hit, root.interactionFrame());
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&root, open));
    // Even a click that does reach the frame must not present the selector again while it is open.
    QTest::mouseClick(root.interactionFrame(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(NotchRootFixture, HoverTrackingDrivesTheViewModel)
{
    NotchRootView& root = this->root();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(root.interactionFrame(), &enter);
    EXPECT_EQ(viewModel.phase(), Phase::hover);
    EXPECT_DOUBLE_EQ(root.displayedPeekOpacity(), 0.82);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(root.interactionFrame(), &leave);
    EXPECT_EQ(viewModel.phase(), Phase::idle);
}

TEST_F(NotchRootFixture, ContextMenuEntriesInOrder)
{
    NotchRootView& root = this->root();
    // Created without a parent, so the test owns the menu and has to delete it.
    std::unique_ptr<QMenu> menu(root.makeContextMenu(nullptr));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Settings…"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Welcome…"));
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), QStringLiteral("Quit Quillbay"));
    // The separator is triggered too and adds nothing, which leaves three log lines for four
    // actions.
    for (QAction* a : actions)
        a->trigger();
    EXPECT_EQ(log, (QStringList{QStringLiteral("settings general"), QStringLiteral("onboarding"),
                                QStringLiteral("quit")}));
}

// The menu is up from the right click until it hides: the view model holds the hover-open that long.
TEST_F(NotchRootFixture, ContextMenuHoldsTheHoverOpenWhileUp)
{
    NotchRootView& root = this->root();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(root.interactionFrame(), &enter);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), root.interactionFrame()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(root.interactionFrame(), &click);
    // The menu can be found here because the handler returns while it is still up; a blocking menu
    // would never let the test get this far.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(viewModel.isMenuShowing());
    // Time passes under the resting pointer, but the phase stays at hover as long as the menu is
    // showing.
    clock.advance(3);
    EXPECT_EQ(viewModel.phase(), Phase::hover);
    menu->close();
    EXPECT_FALSE(viewModel.isMenuShowing());
    // Measured from the closing of the menu. The time spent in the menu does not count towards the
    // delay.
    clock.advance(settings.hoverOpenDelay());
    EXPECT_EQ(viewModel.phase(), Phase::expanded); // the pointer stayed: the delay ran again
}

TEST_F(NotchRootFixture, HeightReportsAreAppliedLaterAndOnlyWhenTheyDiffer)
{
    viewModel.expand(VarekModule::color, false);
    NotchRootView& root = this->root();
    ModuleContainer* container = root.container();
    ASSERT_NE(container, nullptr);
    drainEvents(); // the placeholder's own report
    // Sets a known height before the counter is connected, so this change is not counted.
    viewModel.setRequestedContentHeight(220);

    int changes = 0;
    QObject::connect(&viewModel, &NotchViewModel::requestedContentHeightChanged, [&] { ++changes; });
    ModuleHost& host = container->host();
    // Equal to the current height, so the signal must stay silent even after the queue has run.
    host.reportContentHeight(220);
    drainEvents();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(viewModel.requestedContentHeight(), 220);

    // Two reports before the queue runs: 300 must never become visible, and 260 is what gets
    // applied.
    host.reportContentHeight(300);
    host.reportContentHeight(260);
    EXPECT_EQ(viewModel.requestedContentHeight(), 220); // not inside the report
    drainEvents();
    EXPECT_EQ(viewModel.requestedContentHeight(), 260); // the last report wins
    // The content height is the tool's 260 plus the top inset of 24 and the bottom margin of 18,
    // 302 in all.
    EXPECT_EQ(viewModel.contentSize().height(), 260 + 24 + 18);
}

TEST_F(NotchRootFixture, EachToolChoiceBuildsAFreshToolView)
{
    viewModel.expand(VarekModule::color, false);
    NotchRootView& root = this->root();
    // A guarded pointer turns null when the view is deleted, which is how the test later sees that
    // the old one is really gone.
    QPointer<ModuleContainer> first = root.container();
    ASSERT_TRUE(first);
    viewModel.select(VarekModule::assets);
    ASSERT_NE(root.container(), nullptr);
    EXPECT_NE(root.container(), first.data());
    EXPECT_EQ(root.container()->module(), VarekModule::assets);
    viewModel.select(VarekModule::assets); // the same tool keeps its view
    QPointer<ModuleContainer> second = root.container();
    viewModel.select(VarekModule::assets);
    EXPECT_EQ(root.container(), second.data());
    // Deferred deletions are requested by name because ordinary event processing can leave them
    // pending outside an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    viewModel.backToSelector();
    EXPECT_EQ(root.contentKind(), Kind::selector);
    EXPECT_EQ(root.container(), nullptr);
    ASSERT_NE(root.selector(), nullptr);
    EXPECT_TRUE(root.selector()->isVisible());
}

TEST_F(NotchRootFixture, SchemeFollowsTheAppearanceSetting)
{
    NotchRootView& root = this->root();
    EXPECT_EQ(EffectiveScheme::of(root.peekStrip()), ColorScheme::dark);
    // With the setting untouched, the view follows the desktop.
    appearance.set(ColorScheme::light);
    EXPECT_EQ(EffectiveScheme::of(root.peekStrip()), ColorScheme::light);
    settings.setAppearance(AppearancePreference::dark);
    EXPECT_EQ(EffectiveScheme::of(root.peekStrip()), ColorScheme::dark);
    // The desktop was already light, so it goes to dark first; that makes both calls real changes.
    // The explicit dark preference has to withstand them.
    appearance.set(ColorScheme::dark);
    appearance.set(ColorScheme::light);
    EXPECT_EQ(root.scheme(), ColorScheme::dark);
}

TEST_F(NotchRootFixture, FileDragOpensZonesFollowsThePointAndDeliversAfterTheDrop)
{
    settings.setEnabledModules({VarekModule::assets, VarekModule::imageInfo, VarekModule::audioInfo});
    viewModel.setDragCatch(true);
    // Built after the tools are enabled and the catch area is armed, so the drag below meets the
    // large catch rectangle.
    NotchRootView& root = this->root();
    QMimeData data;
    // An image, an audio file and a remote address. All three enabled tools are offered as targets
    // for this mix.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.mp3")),
                  QUrl(QStringLiteral("https://example.invalid/c.png"))});
    const QPoint top = root.targetLayout().catchRect.center();
    QDragEnterEvent enter(top, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&root, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(viewModel.dropTargets(),
              (VarekModuleList{VarekModule::assets, VarekModule::imageInfo, VarekModule::audioInfo}));
    ASSERT_NE(root.router(), nullptr);
    EXPECT_TRUE(viewModel.dropZoneFrames().isEmpty()); // reported from a queued call
    drainEvents();
    ASSERT_EQ(viewModel.dropZoneFrames().size(), 3);

    // The zone's frame, in the drop frame's space, is where its drag point lands.
    const QRect catchRect = root.targetLayout().catchRect;
    const QRectF audio = viewModel.dropZoneFrames().value(VarekModule::audioInfo);
    EXPECT_EQ(audio.size(), QSizeF(152, 76));
    // Zone frames are relative to the catch rectangle, while drag events sent to the root use its
    // coordinates, so the rectangle's origin is added.
    const QPoint over = (audio.center() + QPointF(catchRect.topLeft())).toPoint();
    QDragMoveEvent move(over, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&root, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(viewModel.hoveredDropZone(), VarekModule::audioInfo);
    EXPECT_EQ(root.router()->hovered(), VarekModule::audioInfo);

    QDropEvent drop(over, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&root, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Targets are cleared and the phase is expanded within the drop event itself; only the
    // hand-over of the files waits.
    EXPECT_TRUE(viewModel.dropTargets().isEmpty());
    EXPECT_EQ(viewModel.phase(), Phase::expanded);
    EXPECT_TRUE(log.isEmpty()); // delivered after the drop event returns
    // The second round runs whatever the first one has posted.
    drainEvents();
    drainEvents();
    // The panel is presented before the tool receives its file. One name is logged although two
    // local files were dropped, since an inspector is given the first URL only.
    EXPECT_EQ(log, (QStringList{QStringLiteral("present audioInfo focus=1 hover=0"), QStringLiteral("audioInfo a.png")}));
}

namespace {

// A drag's data as another program offers it: each read of the file list is a request to the source.
class CountingDragData final : public QMimeData {
public:
    explicit CountingDragData(QList<QUrl> urls) : urls_(std::move(urls)) {}
    QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }
    bool hasFormat(const QString& type) const override { return type == QLatin1String("text/uri-list"); }
    // Mutable because the fetch that increments it is a const override.
    mutable int asks = 0;

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        if (type != QLatin1String("text/uri-list"))
            return {};
        ++asks;
        // QMimeData::urls() accepts a list of variants that hold URLs, so no text form has to be
        // built or parsed.
        QVariantList list;
        for (const QUrl& u : urls_)
            list.append(u);
        return list;
    }

private:
    QList<QUrl> urls_;
};

} // namespace

// The source is asked for its files once per drag, however many moves the pointer makes over the
// notch, and what it said is what the drop delivers.
TEST_F(NotchRootFixture, ADragAsksItsSourceForTheFilesOnce)
{
    settings.setEnabledModules({VarekModule::imageInfo, VarekModule::audioInfo});
    viewModel.setDragCatch(true);
    NotchRootView& root = this->root();
    CountingDragData data({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"))});
    const QPoint top = root.targetLayout().catchRect.center();
    QDragEnterEvent enter(top, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&root, &enter);
    ASSERT_TRUE(enter.isAccepted());
    drainEvents();
    // Two tools are enabled but there is one zone: the drag holds just a PNG, so the audio
    // inspector is not offered.
    ASSERT_EQ(viewModel.dropZoneFrames().size(), 1);
    const QRect catchRect = root.targetLayout().catchRect;
    const QPoint over =
        (viewModel.dropZoneFrames().value(VarekModule::imageInfo).center() + QPointF(catchRect.topLeft())).toPoint();
    // Walks in a straight line from the entry point to the zone. Dividing by 39 makes the last of
    // the 40 steps land exactly on the zone's centre, which the hover check below relies on.
    for (int step = 0; step < 40; ++step) {
        QDragMoveEvent move(top + (over - top) * step / 39, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&root, &move);
    }
    EXPECT_EQ(viewModel.hoveredDropZone(), VarekModule::imageInfo);
    QDropEvent drop(over, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&root, &drop);
    EXPECT_TRUE(drop.isAccepted());
    drainEvents();
    drainEvents();
    // One fetch has to cover the enter, the 40 moves, the drop and the delivery.
    EXPECT_EQ(data.asks, 1);
    // Looks for one entry instead of comparing the whole log, and prints the log if it is absent.
    EXPECT_TRUE(log.contains(QStringLiteral("imageInfo a.png"))) << log.join(u'|').toStdString();
}
