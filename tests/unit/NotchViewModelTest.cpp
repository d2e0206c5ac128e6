/*
 * These tests drive the notch's view model with fake settings storage, clock, screens and haptics,
 * so its timers run when a test advances the clock. One group measures displays and compares the
 * resulting sizes with tables of worked numbers. The others walk the model through idle, hover and
 * expanded, and through a drag, where routing shows drop zones and an armed catch is watched by a
 * repeating timer. Tests on the ViewModel fixture use the model alone, while those on NotchFixture
 * also have a controller and a panel window and need started() before the pointer events. Many
 * timing checks sit about a millisecond either side of a deadline, so a changed delay fails them.
 */
#include "Core/Motion.h"
#include "NotchFixture.h"

#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Phase = NotchViewModel::Phase;

// The menu bar is as high as the notch here. With the default metrics it is 24, which is why the
// same open panel comes out 8 lower in the rows without a notch.
NotchMetrics notch185x32()
{
    NotchMetrics m;
    m.hasHardwareNotch = true;
    m.hardwareNotchSize = QSizeF(185, 32);
    m.menuBarHeight = 32;
    return m;
}

// The model is built on references to the fakes, so they are declared before it: members are
// constructed in declaration order and destroyed in reverse, which makes the model the last to
// appear and the first to go.
class ViewModel : public ::testing::Test {
protected:
    ViewModel() : settings(defaults), vm(settings, clock, screens, haptics) {}

    // Replaces the enabled set with the first count modules of allCases(). The index is not
    // checked, so count must not exceed the number of modules; 0 gives an empty set.
    void enableModules(int count)
    {
        QSet<VarekModule> enabled;
        for (int i = 0; i < count; ++i)
            enabled.insert(VarekModule::allCases()[size_t(i)]);
        settings.setEnabledModules(enabled);
    }

    MemoryDefaults defaults;
    SettingsStore settings;
    FakeClock clock;
    FakeScreens screens;
    FakeHaptics haptics;
    NotchViewModel vm;
};

} // namespace

TEST(NotchMetrics, MeasuresDisplays)
{
    struct Case {
        const char* name;
        Screens::Screen screen;
        NotchMetrics expected;
    };
    const QRect wide(0, 0, 1512, 982);
    auto notched = [](double w, double h, double menu) {
        NotchMetrics m;
        m.hasHardwareNotch = true;
        m.hardwareNotchSize = QSizeF(w, h);
        m.menuBarHeight = menu;
        return m;
    };
    // Moving the top of the available area down by 40 makes the menu bar 40 high while the safe
    // area stays at 32, so the two heights can be told apart in the result.
    Screens::Screen tallPanel = FakeScreens::notched(1, wide, 32, 600, 700);
    tallPanel.availableFrame = wide.adjusted(0, 40, 0, 0);
    Screens::Screen missingRight = FakeScreens::notched(1, wide, 32, 600, 700);
    missingRight.auxiliaryTopRightWidth.reset();
    // The notch width is what the two top areas leave of the display: 1512 - 600 - 700 = 212. With
    // 600 and 900 only 12 remain, and with 900 and 900 the rest is -288; both are raised to 140.
    // Without a notch the menu bar height has a floor of 24, so 18 becomes 24 and 30 stays.
    const Case cases[] = {
        {"no top panel", FakeScreens::plain(1, wide), NotchMetrics{false, {}, 24}},
        {"thin top panel counts as 24", FakeScreens::plain(1, wide, 18), NotchMetrics{false, {}, 24}},
        {"top panel", FakeScreens::plain(1, wide, 30), NotchMetrics{false, {}, 30}},
        {"notch", FakeScreens::notched(1, wide, 32, 600, 700), notched(212, 32, 32)},
        {"narrow notch counts as 140", FakeScreens::notched(1, wide, 32, 600, 900), notched(140, 32, 32)},
        {"odd areas give 140", FakeScreens::notched(1, wide, 32, 900, 900), notched(140, 32, 32)},
        {"menu bar never below the notch", tallPanel, notched(212, 32, 40)},
        {"an area missing: no notch", missingRight, NotchMetrics{false, {}, 24}},
        {"no safe area: no notch", FakeScreens::notched(1, wide, 0, 600, 700), NotchMetrics{false, {}, 24}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotchMetrics::measure(c.screen), c.expected) << c.name;
}

TEST_F(ViewModel, SizesTable)
{
    struct Case {
        const char* name;
        NotchMetrics metrics;
        int tools;
        // Brings a fresh model into the state to be measured; it runs after the metrics and the
        // enabled tools are set.
        std::function<void(NotchViewModel&)> state;
        QSizeF content;
        // For a closed notch this is larger than the content, by 14 in width and 5 in height,
        // which is the size it takes when hovered: 192 x 53 answers the pointer as 206 x 58. Armed
        // or open, the two sizes are equal.
        QSizeF interaction;
    };
    const NotchMetrics plain;
    auto idle = [](NotchViewModel&) {};
    auto hover = [](NotchViewModel& v) { v.pointerEntered(); };
    auto selector = [](NotchViewModel& v) { v.expand(std::nullopt, false); };
    auto tool = [](VarekModule m, std::optional<double> request) {
        // Captures by value, because the returned function runs long after the call that made it
        // has ended and references to its parameters would dangle.
        return [m, request](NotchViewModel& v) {
            v.expand(m, false);
            // Has to follow the opening, since a tool opened from the closed panel starts without
            // a request.
            v.setRequestedContentHeight(request);
        };
    };
    auto zones = [](NotchViewModel& v) {
        v.beginRouting({VarekModule::assets, VarekModule::projects, VarekModule::imageInfo, VarekModule::audioInfo});
    };
    auto armed = [](NotchViewModel& v) { v.setDragCatch(true); };
    // Open heights add up as menu bar + content + 18. The selector's content is 112, so 32 + 112 +
    // 18 = 162 with the notch and 24 + 112 + 18 = 154 without. A tool gets at least 150, also when
    // it requests nothing, and at most its own cap: a request of 1000 ends at 490 + 42 = 532 for
    // audio and 374 + 42 = 416 for assets. The closed strip is 52 wide for one tool and 192 for
    // six, which fits 28 for each further tool.
    const Case cases[] = {
        {"closed, notch", notch185x32(), 6, idle, {192, 53}, {206, 58}},
        {"hovered, notch", notch185x32(), 6, hover, {206, 58}, {206, 58}},
        {"selector, notch", notch185x32(), 6, selector, {588, 162}, {588, 162}},
        {"tool without request", notch185x32(), 6, tool(VarekModule::clipboard, std::nullopt), {588, 200}, {588, 200}},
        {"four zones", notch185x32(), 6, zones, {666, 154}, {666, 154}},
        {"closed, armed", notch185x32(), 6, armed, {236, 67}, {236, 67}},
        {"closed, no notch", plain, 6, idle, {192, 24}, {206, 29}},
        {"selector, no notch", plain, 6, selector, {588, 154}, {588, 154}},
        {"no tools: strip of one", plain, 0, idle, {52, 24}, {66, 29}},
        {"request 80 gives 150", plain, 6, tool(VarekModule::color, 80), {588, 192}, {588, 192}},
        {"request 150 gives 150", plain, 6, tool(VarekModule::color, 150), {588, 192}, {588, 192}},
        {"request 300", plain, 6, tool(VarekModule::color, 300), {588, 342}, {588, 342}},
        {"audio capped at 490", plain, 6, tool(VarekModule::audioInfo, 1000), {588, 532}, {588, 532}},
        {"assets capped at 374", plain, 6, tool(VarekModule::assets, 1000), {588, 416}, {588, 416}},
    };
    for (const Case& c : cases) {
        // A new model per row keeps the phase and request of one row out of the next. The settings
        // are shared, though, so the tool count is set again for every row, and the model has to
        // pick up a change made after its construction.
        NotchViewModel v(settings, clock, screens, haptics);
        enableModules(c.tools);
        v.setMetrics(c.metrics);
        c.state(v);
        EXPECT_EQ(v.contentSize(), c.content) << c.name;
        EXPECT_EQ(v.interactionSize(), c.interaction) << c.name;
    }
}

TEST_F(ViewModel, ShowAutomaticallyOffLeavesTheClosedNotchWithoutSize)
{
    QSignalSpy sizes(&vm, &NotchViewModel::interactionSizeChanged);
    settings.setShowAutomatically(false);
    EXPECT_EQ(sizes.count(), 1);
    EXPECT_EQ(vm.contentSize(), QSizeF(0, 0));
    EXPECT_EQ(vm.interactionSize(), QSizeF(0, 0));
    // Arming enlarges a visible closed notch, but must not bring back a hidden one.
    vm.setDragCatch(true);
    EXPECT_EQ(vm.interactionSize(), QSizeF(0, 0));
    vm.expand(std::nullopt, false);
    EXPECT_EQ(vm.contentSize(), QSizeF(588, 154));
}

TEST_F(ViewModel, RequestedHeightWhenOpeningATool)
{
    // From the selector the tool starts at the selector's height; from a closed panel at none.
    vm.expand(std::nullopt, false);
    vm.expand(VarekModule::assets, false);
    // 112 is the selector's content height, kept as the starting request. It lies below the tool
    // minimum, so the next check expects 150 rather than 112 in the sum.
    EXPECT_EQ(vm.requestedContentHeight(), 112);
    EXPECT_EQ(vm.contentSize().height(), 150 + 24 + 18);

    vm.collapse();
    EXPECT_EQ(vm.requestedContentHeight(), std::nullopt);
    vm.expand(VarekModule::assets, false);
    EXPECT_EQ(vm.requestedContentHeight(), std::nullopt);

    vm.setRequestedContentHeight(300);
    // Switching tools inside the open panel keeps the request, as does going back to the selector;
    // collapsing is what drops it.
    vm.select(VarekModule::audioInfo);
    EXPECT_EQ(vm.requestedContentHeight(), 300);
    EXPECT_EQ(vm.selection(), VarekModule::audioInfo);
    vm.backToSelector();
    EXPECT_EQ(vm.requestedContentHeight(), 300);
    EXPECT_EQ(vm.selection(), std::nullopt);
}

TEST_F(ViewModel, HapticsOnOpeningAndOnChoosing)
{
    vm.expand(std::nullopt, false);
    EXPECT_EQ(haptics.count, 1);
    vm.expand(VarekModule::color, false); // already open: tool switch without feedback
    EXPECT_EQ(haptics.count, 1);
    vm.select(VarekModule::color); // the tool already shown still plays it
    EXPECT_EQ(haptics.count, 2);
    vm.collapse();
    vm.beginRouting({VarekModule::assets});
    EXPECT_EQ(haptics.count, 3);
    vm.setDropZoneFrames({{VarekModule::assets, QRectF(14, 14, 152, 76)}});
    // The point lies inside the frame, which spans 14 to 166 across and 14 to 90 down, so a zone
    // becomes hovered and plays the feedback. Frames must be set first, as the hit test has
    // nothing else to go by.
    vm.updateRouting({20, 20});
    EXPECT_EQ(haptics.count, 4);
    vm.updateRouting({0, 0}); // leaving every zone plays nothing
    EXPECT_EQ(haptics.count, 4);

    settings.setHapticFeedback(false);
    vm.collapse();
    vm.expand(std::nullopt, false);
    EXPECT_EQ(haptics.count, 4);
}

// The slots run synchronously inside the emit, so each one records the animation in force at the
// moment of the change. After the calls have returned there is none left to read, as the last
// check confirms.
TEST_F(ViewModel, ChangesCarryTheirPreset)
{
    using A = std::optional<Motion::Animation>;
    QList<A> phases, zones, targets;
    QObject::connect(&vm, &NotchViewModel::phaseChanged, [&] { phases.append(Motion::currentAnimation()); });
    QObject::connect(&vm, &NotchViewModel::hoveredDropZoneChanged, [&] { zones.append(Motion::currentAnimation()); });
    QObject::connect(&vm, &NotchViewModel::dropTargetsChanged, [&] { targets.append(Motion::currentAnimation()); });
    vm.pointerEntered();
    vm.pointerExited();
    vm.beginRouting({VarekModule::assets});
    vm.setDropZoneFrames({{VarekModule::assets, QRectF(0, 0, 10, 10)}});
    vm.updateRouting({5, 5});
    // The panel is already expanded by the routing, so this call changes no phase and the phase
    // list gets four entries, not five. It does clear the targets and the hovered zone, and glide
    // must not show up in either list.
    Motion::withAnimation(Motion::glide(), [&] { vm.expand(std::nullopt, false); });
    vm.collapse();
    EXPECT_EQ(phases, (QList<A>{Motion::snap(), Motion::snap(), Motion::panel(), Motion::panel()}));
    EXPECT_EQ(zones, (QList<A>{Motion::quick(), std::nullopt}))
        << "opening clears the zones without animation, whatever transaction runs";
    EXPECT_EQ(targets, (QList<A>{Motion::panel(), std::nullopt}));
    EXPECT_EQ(Motion::currentAnimation(), std::nullopt);
}

// Covers two cases: a collapse with nothing open, which must emit no phase change yet clear the
// hover flag, and a collapse during a hover. Entering, leaving and entering again before the
// second one would expose a timer left over from the first entry.
TEST_F(ViewModel, CollapseWhileIdleOnlyCancelsTheHoverOpen)
{
    vm.setOpenedByHover(true);
    QSignalSpy phase(&vm, &NotchViewModel::phaseChanged);
    vm.collapse();
    EXPECT_EQ(phase.count(), 0);
    EXPECT_FALSE(vm.openedByHover());

    vm.pointerEntered();
    vm.pointerExited();
    vm.pointerEntered();
    phase.clear();
    vm.collapse();
    clock.advance(5);
    EXPECT_EQ(vm.phase(), Phase::idle);
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(ViewModel, RoutingEndsAfterTheGracePeriodUnlessTheDragReturns)
{
    vm.setDragCatch(true);
    // The button has to stay down: with the catch armed, the watchdog would otherwise end the
    // routing after two wake-ups, and the grace period could not be seen on its own.
    screens.buttons = Qt::LeftButton;
    const VarekModuleList targets{VarekModule::assets, VarekModule::imageInfo};
    vm.beginRouting(targets);
    ASSERT_EQ(vm.phase(), Phase::expanded);
    vm.setDropZoneFrames({{VarekModule::assets, QRectF(14, 40, 152, 76)}});

    vm.scheduleRoutingEnd();
    clock.advance(0.16);
    // Comes 0.01 s before the end would fire and cancels it. The following full second shows that
    // it was cancelled and not just postponed by another 0.17 s.
    vm.updateRouting({20, 50}); // back within 0.17 s
    clock.advance(1);
    EXPECT_EQ(vm.dropTargets(), targets);
    EXPECT_EQ(vm.hoveredDropZone(), VarekModule::assets);

    vm.scheduleRoutingEnd();
    clock.advance(0.169);
    EXPECT_EQ(vm.dropTargets(), targets);
    clock.advance(0.002);
    EXPECT_TRUE(vm.dropTargets().isEmpty());
    EXPECT_EQ(vm.hoveredDropZone(), std::nullopt);
    EXPECT_TRUE(vm.dropZoneFrames().isEmpty());
    EXPECT_EQ(vm.phase(), Phase::idle);
    EXPECT_TRUE(vm.isDragCatchArmed()); // the watchdog still owns the catch
}

// A repeated call with equal targets emits nothing but still counts as the drag being back, so the
// pending end from scheduleRoutingEnd is dropped and the zones outlive the grace period.
TEST_F(ViewModel, BeginRoutingTwiceWithTheSameListOnlyCancelsTimers)
{
    vm.beginRouting({VarekModule::assets});
    vm.scheduleRoutingEnd();
    QSignalSpy targets(&vm, &NotchViewModel::dropTargetsChanged);
    vm.beginRouting({VarekModule::assets});
    EXPECT_EQ(targets.count(), 0);
    clock.advance(1);
    EXPECT_EQ(vm.dropTargets(), VarekModuleList{VarekModule::assets});
}

TEST_F(ViewModel, EndRoutingKeepingOpenShowsTheSelector)
{
    vm.beginRouting({VarekModule::assets, VarekModule::projects});
    vm.endRouting(true);
    EXPECT_EQ(vm.phase(), Phase::expanded);
    EXPECT_EQ(vm.selection(), std::nullopt);
    EXPECT_TRUE(vm.dropTargets().isEmpty());
}

TEST_F(ViewModel, WatchdogReleasesTheCatchAfterTwoButtonlessWakeups)
{
    struct Case {
        const char* name;
        double releaseAt; // seconds after arming at which the buttons go up
        double released;  // the wake-up that releases the catch
    };
    // Wake-ups every 0.1 s; the second in a row without a button ends routing and the catch.
    const Case cases[] = {
        {"already up", 0, 0.2},
        {"up after 0.25 s", 0.25, 0.4},
        {"up just before a wake-up", 0.299, 0.4},
    };
    for (const Case& c : cases) {
        NotchViewModel v(settings, clock, screens, haptics);
        screens.buttons = c.releaseAt > 0 ? Qt::LeftButton : Qt::NoButton;
        v.setDragCatch(true);
        v.beginRouting({VarekModule::assets});
        v.setDragCatch(false); // ignored while the zones are shown
        EXPECT_TRUE(v.isDragCatchArmed()) << c.name;
        // The clock is shared and runs on from row to row, so the times in the table are taken
        // relative to this point.
        const double start = clock.now();
        if (c.releaseAt > 0) {
            clock.advance(c.releaseAt);
            screens.buttons = Qt::NoButton;
        }
        // Advances by whatever remains until 1 ms before the expected wake-up, however much the
        // release step has already used. The 2 ms step below then crosses it.
        clock.advance(start + c.released - 0.001 - clock.now());
        EXPECT_TRUE(v.isDragCatchArmed()) << c.name;
        EXPECT_FALSE(v.dropTargets().isEmpty()) << c.name;
        clock.advance(0.002);
        EXPECT_FALSE(v.isDragCatchArmed()) << c.name;
        EXPECT_TRUE(v.dropTargets().isEmpty()) << c.name;
        EXPECT_EQ(v.phase(), Phase::idle) << c.name;
        clock.advance(1);
    }
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(ViewModel, ArmedNotchDoesNotHover)
{
    vm.setDragCatch(true);
    vm.pointerEntered();
    EXPECT_EQ(vm.phase(), Phase::idle);
}

TEST_F(NotchFixture, HoverOpensAtExactlyTheDelay)
{
    for (double delay : {1.0, 0.25, 2.5}) {
        settings.setHoverOpenDelay(delay);
        started();
        // The previous round left the panel expanded, and the pointer has to enter a closed notch
        // for the delay to start.
        vm().collapse();
        screens.pointer = QPoint(960, 10);
        vm().pointerEntered();
        clock.advance(delay - 0.001);
        EXPECT_EQ(vm().phase(), Phase::hover) << delay;
        clock.advance(0.001);
        EXPECT_EQ(vm().phase(), Phase::expanded) << delay;
        EXPECT_EQ(vm().selection(), std::nullopt);
        EXPECT_TRUE(vm().openedByHover());
        EXPECT_EQ(panelWindow.keyboardTakes, 0) << "hover opens without the keyboard";
    }
}

TEST_F(NotchFixture, NoHoverOpenWhileTheMenuIsUp)
{
    started();
    const int raises = panelWindow.raises;
    screens.pointer = QPoint(960, 10);
    vm().pointerEntered();
    clock.advance(0.5);
    // Half of the one-second delay has passed by now. The menu stops the opening, and that half is
    // not credited later: after it closes, 0.999 s is still too early.
    vm().setMenuShowing(true);
    clock.advance(5);
    EXPECT_EQ(vm().phase(), Phase::hover);
    EXPECT_EQ(panelWindow.raises, raises) << "nothing brings the panel over the menu";
    // Closed with the pointer still there: the whole delay again.
    vm().setMenuShowing(false);
    clock.advance(0.999);
    EXPECT_EQ(vm().phase(), Phase::hover);
    clock.advance(0.001);
    EXPECT_EQ(vm().phase(), Phase::expanded);

    // Up before the pointer entered, too.
    vm().collapse();
    vm().pointerExited();
    vm().setMenuShowing(true);
    vm().pointerEntered();
    clock.advance(5);
    EXPECT_EQ(vm().phase(), Phase::hover);
}

TEST_F(NotchFixture, HoverNeverOpensWithoutAPositiveDelay)
{
    started();
    // NaN needs its own round because it compares false with everything, so a test such as delay
    // <= 0 would let it through. The hover itself still shows in all three cases; it just never
    // turns into an opening.
    for (double delay : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        settings.setHoverOpenDelay(delay);
        vm().pointerEntered();
        clock.advance(30);
        EXPECT_EQ(vm().phase(), Phase::hover) << delay;
        vm().pointerExited();
        EXPECT_EQ(vm().phase(), Phase::idle);
    }
}

TEST_F(NotchFixture, HoverOpenMovesThePanelToThePointersDisplay)
{
    screens.setScreens({FakeScreens::plain(1, kLeft), FakeScreens::plain(2, kRight)});
    started();
    vm().pointerEntered();
    // Moved after the pointer entered but before the delay ran out, so the display must be looked
    // up when the panel opens, not when the hover began.
    screens.pointer = QPoint(2500, 10);
    clock.advance(1.0);
    EXPECT_EQ(controller().currentScreen()->id, 2u);
    EXPECT_EQ(frame().center().x(), kRight.center().x());
}

// Unarmed, the catch area is the interaction area. Armed, it is at least 560 x 380 and grows with
// wider content: four zones need 666, so the width becomes 666 while the height stays at 380.
TEST_F(ViewModel, CatchAreaWhileArmed)
{
    EXPECT_EQ(vm.catchAreaSize(), vm.interactionSize());
    vm.setDragCatch(true);
    EXPECT_EQ(vm.catchAreaSize(), QSizeF(560, 380));
    settings.setShowAutomatically(false);
    EXPECT_EQ(vm.catchAreaSize(), QSizeF(560, 380)) << "a hidden notch still catches drags";
    vm.beginRouting({VarekModule::assets, VarekModule::projects, VarekModule::imageInfo, VarekModule::audioInfo});
    EXPECT_EQ(vm.catchAreaSize(), QSizeF(666, 380));
}
