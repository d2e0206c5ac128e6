/*
 * Drives the notch controller through fakes for the displays, pointer, input monitors, active
 * window and clock, then reads back the view model's phase, the window frame and the input shape.
 * Time passes when a test advances the fake clock, so polls and delays can be checked to the
 * hundredth of a second. Many checks call turn() between a change and reading the frame or shape.
 * Several tests run a table of cases on one fixture, so each row has to leave the panel ready for
 * the next.
 */
#include "NotchFixture.h"

#include <QSignalSpy>

namespace {

using Phase = NotchViewModel::Phase;

// Centres the size horizontally and keeps it at the screen's top edge. On a screen 2560 wide
// starting at x = 0, a window 298 wide lands at (2560 - 298) / 2 = 1131.
QRect topCentre(QRect screen, QSize size)
{
    return {screen.x() + (screen.width() - size.width()) / 2, screen.y(), size.width(), size.height()};
}

} // namespace

TEST_F(NotchFixture, StartPlacesTheClosedPanelAtTheTopCentre)
{
    screens.setScreens({FakeScreens::plain(1, kLeft), FakeScreens::plain(2, kRight, 30)});
    screens.pointer = QPoint(2000, 400);
    started();
    // The pointer at x = 2000 lies on the second display, so the panel starts there and not on the
    // first one listed.
    EXPECT_EQ(controller().currentScreen()->id, 2u);
    EXPECT_EQ(vm().metrics().menuBarHeight, 30);
    // Closed: 192 × 30 drawn, 206 × 35 interactive, the window that plus (92, 46).
    EXPECT_EQ(frame(), topCentre(kRight, {298, 81}));
    EXPECT_TRUE(panel().isVisible());
    // Relative to the window: the 92 of extra width is split into 46 on each side, while the 46 of
    // extra height lies wholly below, so the shape starts at y = 0.
    EXPECT_EQ(panelWindow.inputRects.value(panel().windowHandle()), QRect(46, 0, 206, 35));
    EXPECT_TRUE(panelWindow.inputRectBeforeShow) << "the input shape exists before the first map";
    EXPECT_FALSE(panelWindow.shownWhenPrepared);
}

TEST_F(NotchFixture, StartWithoutDisplaysUsesDefaultMetricsAndPlacesNothing)
{
    screens.setScreens({});
    started();
    EXPECT_EQ(vm().metrics(), NotchMetrics{});
    EXPECT_FALSE(controller().currentScreen());
    EXPECT_EQ(frame().size(), QSize(900, 700));
    // A display that appears later is enough to place the panel; no second start is needed, and
    // the frame goes straight from 900 × 700 to the closed size.
    screens.setScreens({FakeScreens::plain(1, kLeft)});
    EXPECT_EQ(frame(), topCentre(kLeft, {298, 75}));
}

TEST_F(NotchFixture, WindowGrowsAtOnceAndShrinksAfterTheLastChange)
{
    started();
    const QSize closed(298, 75);
    ASSERT_EQ(frame().size(), closed);

    controller().present(std::nullopt, true, false);
    turn();
    EXPECT_EQ(frame(), topCentre(kLeft, {680, 200})) << "588 × 154 plus the margins, at once";
    EXPECT_EQ(panelWindow.inputRects.value(panel().windowHandle()), QRect(46, 0, 588, 154));

    controller().dismiss();
    turn();
    EXPECT_EQ(frame().size(), QSize(680, 200)) << "the input shape shrinks at once, the window later";
    // The closed shape is centred in the window that is still large: (680 - 206) / 2 = 237.
    EXPECT_EQ(panelWindow.inputRects.value(panel().windowHandle()), QRect(237, 0, 206, 29));
    // The shrink falls due between 0.5 and 0.53 s after the last change. Counted from dismiss() it
    // would have happened before the check at 0.8 s; counted from the pointer's arrival at 0.3 s
    // it is still waiting there, and is done at 0.83 s.
    clock.advance(0.3);
    vm().pointerEntered(); // another change restarts the wait
    turn();
    clock.advance(0.5);
    EXPECT_EQ(frame().size(), QSize(680, 200));
    clock.advance(0.03);
    EXPECT_EQ(frame(), topCentre(kLeft, {298, 75}));
}

TEST_F(NotchFixture, WindowStaysLargeWhileADragIsArmedOrRouted)
{
    started();
    // The button has to read as held, or the watchdog would disarm the catch while the clock runs.
    screens.buttons = Qt::LeftButton;
    vm().setDragCatch(true);
    turn();
    EXPECT_EQ(frame().size(), QSize(680, 380));
    // The pointer area covers the drop area, so that a drag finds the panel.
    EXPECT_EQ(panelWindow.inputRects.value(panel().windowHandle()).size(), QSize(560, 380));

    vm().beginRouting({VarekModule::assets});
    turn();
    vm().endRouting(true);
    turn();
    // Far longer than the half second after which an idle window shrinks. The catch is still
    // armed, so the size stays.
    clock.advance(5);
    EXPECT_EQ(frame().size(), QSize(680, 380));

    vm().setRequestedContentHeight(1000);
    vm().expand(VarekModule::audioInfo, false);
    vm().setRequestedContentHeight(1000);
    turn();
    // The request for 1000 is not met in full: the window stops at 578 high.
    EXPECT_EQ(frame().size(), QSize(680, 578));

    screens.buttons = Qt::NoButton;
    clock.advance(0.2); // the watchdog lets go
    ASSERT_FALSE(vm().isDragCatchArmed());
    turn();
    // Just past the shrink wait, so a window free to shrink would have done so by now.
    clock.advance(0.52);
    EXPECT_EQ(frame().size(), QSize(680, 578)) << "the open tool needs it";
    vm().collapse();
    turn();
    clock.advance(0.52);
    EXPECT_EQ(frame().size(), QSize(298, 75));
}

TEST_F(NotchFixture, WindowNeverExceedsItsLargestSize)
{
    // Puts every module in the order, so that all six routed below can be shown.
    settings.setModuleOrder(VarekModuleList(VarekModule::allCases().begin(), VarekModule::allCases().end()));
    started();
    vm().beginRouting({VarekModule::assets, VarekModule::projects, VarekModule::imageInfo, VarekModule::audioInfo,
                       VarekModule::clipboard, VarekModule::color});
    turn();
    // The content is wider than the window may be: with its margins it would need 990 + 92 = 1082,
    // and the frame is held at 900.
    EXPECT_EQ(vm().contentSize().width(), 990);
    EXPECT_EQ(frame().size(), QSize(900, 380));
}

TEST_F(NotchFixture, PresentAndDismiss)
{
    started();
    // The second argument gives the panel the keyboard; the third, used by the hover tests, marks
    // it as opened by hovering.
    controller().present(VarekModule::clipboard, true, false);
    EXPECT_EQ(vm().phase(), Phase::expanded);
    EXPECT_EQ(vm().selection(), VarekModule::clipboard);
    EXPECT_TRUE(panel().isKey());
    EXPECT_EQ(application.activations, 0) << "the panel takes the keyboard without activating the program";

    controller().present(VarekModule::color, true, false);
    EXPECT_EQ(vm().selection(), VarekModule::color);
    EXPECT_EQ(vm().requestedContentHeight(), 150) << "keeps the shown height until the tool reports";
    // Opening the panel and then switching its tool give one haptic between them, not two.
    EXPECT_EQ(haptics.count, 1);

    controller().dismiss();
    EXPECT_EQ(vm().phase(), Phase::idle);
    EXPECT_FALSE(panel().isKey());
    EXPECT_EQ(panelWindow.keyboardReturns, 1);
    EXPECT_EQ(application.deactivations, 1);

    // A settings or file window holds the program in the foreground: nothing is deactivated.
    application.policy = Application::Policy::Regular;
    controller().present(std::nullopt, true, false);
    controller().dismiss();
    // Still 1 from the first dismissal.
    EXPECT_EQ(application.deactivations, 1);
}

// While auto-collapse is suppressed an outside click leaves the panel open. releaseAutoCollapse()
// ends that hold after a delay, or at once for zero and below. With a delay of 0.4 s, a click at
// 0.3 s is still ignored and one at 0.5 s collapses the panel.
TEST_F(NotchFixture, ReleasingTheCollapseHold)
{
    struct Case {
        const char* name;
        double after;
        double clickAt;
        bool staysOpen;
    };
    const Case cases[] = {
        {"zero releases at once", 0, 0, false},
        {"negative releases at once", -1, 0, false},
        {"click before the release", 0.4, 0.3, true},
        {"click after the release", 0.4, 0.5, false},
    };
    started();
    for (const Case& c : cases) {
        controller().present(std::nullopt, true, false);
        controller().setSuppressAutoCollapse(true);
        monitors.mouseDown();
        // The first click falls inside the hold and must do nothing, otherwise the rest of the row
        // would test a panel already closed.
        ASSERT_TRUE(controller().isExpanded()) << c.name;
        controller().releaseAutoCollapse(c.after);
        clock.advance(c.clickAt);
        monitors.mouseDown();
        EXPECT_EQ(controller().isExpanded(), c.staysOpen) << c.name;
        // Lets a release that is still pending run out. In the third row it is due 0.1 s after the
        // click and would otherwise lift the hold of the next row.
        clock.advance(1);
        controller().dismiss();
    }
}

// Collapsing only closes the panel, whereas dismiss() also deactivates the program. The count of
// deactivations tells the two apart.
TEST_F(NotchFixture, OutsideClicksAndActivationsCollapseUnlessHeld)
{
    started();
    controller().present(std::nullopt, true, false);
    active.activate();
    EXPECT_EQ(vm().phase(), Phase::idle);
    EXPECT_EQ(application.deactivations, 0) << "collapsed, not dismissed";

    controller().present(std::nullopt, true, false);
    controller().setSuppressAutoCollapse(true);
    active.activate();
    monitors.mouseDown();
    EXPECT_EQ(vm().phase(), Phase::expanded);
    controller().setSuppressAutoCollapse(false);
    monitors.mouseDown();
    EXPECT_EQ(vm().phase(), Phase::idle);
}

// Escape goes back one level at a time: from a tool to the selector, then from the selector to the
// closed notch. keyDown() returns whether the key was swallowed, and the window key decides whose
// Escape it is.
TEST_F(NotchFixture, Escape)
{
    started();
    const quintptr panelKey = panel().windowKey();
    // Any value other than the panel's key will do to stand for another window.
    const quintptr settingsWindow = panelKey + 1;

    controller().present(VarekModule::assets, true, false);
    EXPECT_FALSE(monitors.keyDown(panelKey, Qt::Key_Return)) << "other keys travel on";
    EXPECT_FALSE(monitors.keyDown(settingsWindow, Qt::Key_Escape)) << "Escape in another window travels on";
    EXPECT_EQ(vm().selection(), VarekModule::assets);

    EXPECT_TRUE(monitors.keyDown(panelKey, Qt::Key_Escape));
    EXPECT_EQ(vm().phase(), Phase::expanded);
    EXPECT_EQ(vm().selection(), std::nullopt);
    EXPECT_TRUE(panel().isKey());

    EXPECT_TRUE(monitors.keyDown(panelKey, Qt::Key_Escape));
    EXPECT_EQ(vm().phase(), Phase::idle);
    EXPECT_FALSE(panel().isKey());
    EXPECT_EQ(application.deactivations, 1);

    EXPECT_TRUE(monitors.keyDown(panelKey, Qt::Key_Escape)) << "swallowed on the closed notch as well";
}

TEST_F(NotchFixture, DragWatchTimelines)
{
    // Each step: time since the outside mouse-down, buttons from then on, whether a drag started.
    struct Step {
        double at;
        Qt::MouseButtons buttons;
        bool dragStarts;
    };
    struct Case {
        const char* name;
        QList<Step> steps;
        double armedAt;    // < 0: never
        double releasedAt; // < 0: not within the timeline
    };
    const Case cases[] = {
        {"plain click", {{0, Qt::LeftButton, false}, {0.05, Qt::NoButton, false}}, -1, -1},
        {"drag", {{0, Qt::LeftButton, false}, {0.2, Qt::LeftButton, true}, {0.5, Qt::NoButton, false}}, 0.27, 0.63},
        {"right-button drag", {{0, Qt::RightButton, false}, {0.1, Qt::RightButton, true}, {0.3, Qt::NoButton, false}},
         0.18, 0.45},
        {"held without a drag", {{0, Qt::LeftButton, false}, {2, Qt::NoButton, false}}, -1, -1},
    };
    started();
    for (const Case& c : cases) {
        const double t0 = clock.now();
        monitors.mouseDown();
        double armedAt = -1, releasedAt = -1;
        int next = 0;
        for (double t = 0; t < 3; t += 0.01) {
            // Buttons and drag starts due at this time are set before the clock moves, so a poll
            // at the same moment sees them. The small tolerance makes up for rounding in the
            // repeated addition of 0.01.
            while (next < c.steps.size() && c.steps[next].at <= t + 1e-9) {
                screens.buttons = c.steps[next].buttons;
                if (c.steps[next].dragStarts)
                    drag.dragStarted();
                ++next;
            }
            // Advances to an absolute time instead of by 0.01, so the clock does not gather
            // rounding errors of its own.
            clock.advance(t0 + t - clock.now());
            if (armedAt < 0 && vm().isDragCatchArmed())
                armedAt = t;
            if (armedAt >= 0 && releasedAt < 0 && !vm().isDragCatchArmed())
                releasedAt = t;
        }
        // The state is sampled every 0.01 s, so a time can be read one step late. A catch that
        // never arms or is never released keeps its -1 and matches the -1 in the table.
        EXPECT_NEAR(armedAt, c.armedAt, 0.011) << c.name;
        EXPECT_NEAR(releasedAt, c.releasedAt, 0.011) << c.name;
        EXPECT_EQ(clock.pendingCount(), 0) << c.name << ": the watches end by themselves";
    }
}

TEST_F(NotchFixture, PlainClickEndsItsDragWatchAfterTwoPolls)
{
    started();
    monitors.mouseDown();
    // The polls come at 0.09 and 0.18 s, so the watch is still pending at 0.17 s and gone at 0.19
    // s.
    clock.advance(0.17);
    EXPECT_GT(clock.pendingCount(), 0);
    clock.advance(0.02);
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(NotchFixture, NoDragWatchWhenCatchingIsOff)
{
    settings.setCatchDraggedFiles(false);
    started();
    screens.buttons = Qt::LeftButton;
    monitors.mouseDown();
    drag.dragStarted();
    // With catching off, the click does not even start a timer.
    EXPECT_EQ(clock.pendingCount(), 0);
    clock.advance(1);
    EXPECT_FALSE(vm().isDragCatchArmed());
}

TEST_F(NotchFixture, EveryOutsideClickRestartsTheDragWatch)
{
    started();
    screens.buttons = Qt::LeftButton;
    monitors.mouseDown();
    drag.dragStarted(); // this drag started before the second click
    clock.advance(0.05);
    monitors.mouseDown();
    clock.advance(0.5);
    // The button has been down all along, but the earlier drag start was forgotten at the second
    // click, so more than five polls pass without arming.
    EXPECT_FALSE(vm().isDragCatchArmed());
    drag.dragStarted();
    // One poll interval, so exactly one poll of the restarted watch falls into it.
    clock.advance(0.09);
    EXPECT_TRUE(vm().isDragCatchArmed());
}

// Opens the panel by hovering and counts the polls until it closes itself once the pointer is
// away.
class HoverDismiss : public NotchFixture {
protected:
    void openByHover()
    {
        started();
        vm().pointerEntered();
        // The pointer must really be on the notch when the hover delay ends, because the position
        // is looked up again before opening.
        screens.pointer = QPoint(960, 10);
        clock.advance(1.0);
        turn();
        // A fatal assertion in a helper returns from the helper alone; the calling test would
        // carry on with area unset.
        ASSERT_TRUE(vm().openedByHover());
        // Open selector: 588 × 154 at the top centre of the display.
        area = QRect(960 - 294, 0, 588, 154);
    }
    // Advances poll by poll; returns the number of polls after which the panel closed, or 0.
    int pollsUntilClosed(int maxPolls = 20)
    {
        // Zero means that the panel was still open after maxPolls, which at 0.12 s a poll is 2.4 s
        // by default.
        for (int i = 1; i <= maxPolls; ++i) {
            clock.advance(NotchController::kHoverPollInterval);
            if (vm().phase() != Phase::expanded)
                return i;
        }
        return 0;
    }
    // The open panel in screen coordinates, without the margin in which the pointer still counts
    // as inside.
    QRect area;
};

// A menu holds the pointer, so the notch can miss its Leave: the hover-open looks where the pointer is.
TEST_F(HoverDismiss, APointerThatLeftUnheardOpensNothing)
{
    started();
    vm().pointerEntered();
    screens.pointer = QPoint(960, 600);
    clock.advance(1.0);
    turn();
    EXPECT_EQ(vm().phase(), Phase::idle);
}

TEST_F(HoverDismiss, ClosesAtTheFifthPollOutside)
{
    openByHover();
    screens.pointer = QPoint(960, 600);
    // The polls come at 0.12, 0.24, 0.36, 0.48 and 0.60 s. The first already finds the pointer
    // outside, so closing takes four more intervals.
    EXPECT_EQ(pollsUntilClosed(), 5) << "0.48 s after the first poll outside";
    EXPECT_EQ(application.deactivations, 0) << "collapsed, never key, nothing handed back";
}

TEST_F(HoverDismiss, TheMarginIsTenPoints)
{
    struct Case {
        const char* name;
        QPoint pointer;
        bool closes;
    };
    openByHover();
    // QRect's bottom() and right() name the last pixel inside, hence the + 1 to reach the edge.
    // The area ends at y = 154, so the first two pointers are at 163 and 165, on either side of
    // the limit at 164.
    const Case cases[] = {
        {"9 below", QPoint(960, area.bottom() + 1 + 9), false},
        {"11 below", QPoint(960, area.bottom() + 1 + 11), true},
        {"9 left", QPoint(area.left() - 9, 50), false},
        {"11 right", QPoint(area.right() + 1 + 11, 50), true},
    };
    for (const Case& c : cases) {
        // Opens the panel again with the hover mark, since an earlier row may have closed it.
        controller().present(std::nullopt, false, true);
        screens.pointer = c.pointer;
        EXPECT_EQ(pollsUntilClosed() != 0, c.closes) << c.name;
    }
}

TEST_F(HoverDismiss, TimeOutsideDoesNotCountWhileHeldArmedOrRouted)
{
    struct Case {
        const char* name;
        std::function<void()> hold;
        std::function<void()> release;
    };
    openByHover();
    const Case cases[] = {
        {"held", [&] { controller().setSuppressAutoCollapse(true); },
         [&] { controller().setSuppressAutoCollapse(false); }},
        {"armed",
         [&] {
             // The clock runs for 2 s while the hold is on, and with no button down the watchdog
             // would end the catch in that time.
             screens.buttons = Qt::LeftButton;
             vm().setDragCatch(true);
         },
         [&] { vm().setDragCatch(false); }},
        {"routed",
         [&] {
             screens.buttons = Qt::LeftButton;
             vm().setDragCatch(true);
             vm().beginRouting({VarekModule::assets});
             vm().endRouting(true);
             vm().expand(std::nullopt, true);
             vm().beginRouting({VarekModule::assets});
         },
         [&] {
             vm().endRouting(true);
             vm().setDragCatch(false);
         }},
    };
    for (const Case& c : cases) {
        controller().present(std::nullopt, false, true);
        screens.pointer = QPoint(960, 600);
        // Two polls short of closing. If the three were kept over the hold, the panel would close
        // after two more polls instead of five.
        clock.advance(0.36); // three polls outside
        c.hold();
        clock.advance(2);
        EXPECT_EQ(vm().phase(), Phase::expanded) << c.name;
        c.release();
        screens.buttons = Qt::NoButton;
        if (!vm().openedByHover())
            controller().present(std::nullopt, false, true); // routing reopened without the hover mark
        EXPECT_EQ(pollsUntilClosed(), 5) << c.name << ": counting starts again";
    }
}

TEST_F(HoverDismiss, EndsWhenThePanelBecomesKey)
{
    openByHover();
    makePanelKey();
    // One poll is enough to notice that the panel has the keyboard: the hover mark is dropped and
    // the watch ends, so the pointer outside no longer matters.
    clock.advance(0.12);
    EXPECT_FALSE(vm().openedByHover());
    screens.pointer = QPoint(960, 600);
    clock.advance(3);
    EXPECT_EQ(vm().phase(), Phase::expanded);
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(HoverDismiss, LeavingTheOpenPanelRestartsTheWatch)
{
    openByHover();
    controller().present(std::nullopt, true, false); // a non-hover present stops the watch
    // Restores by hand the conditions for closing, the hover mark and a panel without the
    // keyboard. The panel still stays open for 3 s, since no watch is running until
    // pointerExited() starts one.
    vm().setOpenedByHover(true);
    panelWindow.keyWindow = nullptr;
    screens.pointer = QPoint(960, 600);
    clock.advance(3);
    EXPECT_EQ(vm().phase(), Phase::expanded);
    vm().pointerExited();
    EXPECT_EQ(pollsUntilClosed(), 5);
}

TEST_F(NotchFixture, ClosedNotchFollowsThePointerAcrossDisplays)
{
    started();
    screens.pointer = QPoint(2500, 300);
    monitors.move();
    EXPECT_EQ(controller().currentScreen()->id, 1u) << "one display: the pointer never re-targets";

    screens.setScreens({FakeScreens::plain(1, kLeft), FakeScreens::notched(2, kRight, 32, 600, 700)});
    monitors.move();
    EXPECT_EQ(controller().currentScreen()->id, 2u);
    EXPECT_TRUE(vm().metrics().hasHardwareNotch);
    EXPECT_EQ(vm().metrics().hardwareNotchSize, QSizeF(212, 32));
    turn();
    // Built up like the plain closed panel, where 192 + 14 = 206 and 30 + 5 = 35 are interactive,
    // plus 92 and 46 for the window. Here that gives 318 × 104.
    EXPECT_EQ(frame(), topCentre(kRight, {212 + 14 + 92, 53 + 5 + 46}));

    controller().present(std::nullopt, true, false);
    screens.pointer = QPoint(100, 300);
    monitors.move();
    EXPECT_EQ(controller().currentScreen()->id, 2u) << "an open panel stays";
    controller().dismiss();
    vm().pointerEntered();
    monitors.move();
    EXPECT_EQ(controller().currentScreen()->id, 2u) << "a hovered one too";
    // Leaving ends the hover, and the next pointer move is again free to take the notch to the
    // other display.
    vm().pointerExited();
    monitors.move();
    EXPECT_EQ(controller().currentScreen()->id, 1u);
}

TEST_F(NotchFixture, DisplayChanges)
{
    screens.setScreens({FakeScreens::plain(1, kLeft), FakeScreens::plain(2, kRight)});
    screens.pointer = QPoint(2500, 300);
    started();
    ASSERT_EQ(controller().currentScreen()->id, 2u);

    // The same frame under another identity, with a top panel now: stays, measured again.
    screens.setScreens({FakeScreens::plain(1, kLeft), FakeScreens::plain(7, kRight, 28)});
    // The display is recognised by its frame, as its identity has changed from 2 to 7.
    EXPECT_EQ(controller().currentScreen()->id, 7u);
    EXPECT_EQ(vm().metrics().menuBarHeight, 28);

    // Unplugged: to the display under the pointer, else the main one.
    screens.pointer = QPoint(300, 300);
    screens.setScreens({FakeScreens::plain(3, QRect(0, 0, 2560, 1440)), FakeScreens::plain(1, kLeft)});
    EXPECT_EQ(controller().currentScreen()->id, 3u);
    turn();
    clock.advance(0.52); // placed at once, then shrunk to the new display's band
    EXPECT_EQ(frame(), topCentre(QRect(0, 0, 2560, 1440), {298, 75}));

    // The pointer is on no display, so the main one is taken.
    screens.pointer = QPoint(-500, -500);
    screens.setScreens({FakeScreens::plain(4, QRect(0, 0, 1280, 800))});
    EXPECT_EQ(controller().currentScreen()->id, 4u);
}

TEST_F(NotchFixture, AFullscreenWindowHidesTheClosedNotchOnItsScreenOnly)
{
    screens.setScreens({FakeScreens::plain(1, kLeft), FakeScreens::plain(2, kRight)});
    screens.pointer = QPoint(100, 500);
    started();
    const QRect closedShape = panelWindow.inputRects.value(panel().windowHandle());
    // Without a shape to begin with, the emptiness checks below would prove nothing.
    ASSERT_FALSE(closedShape.isEmpty());
    struct Case {
        const char* name;
        std::optional<QRect> fullscreen;
        bool hidden;
    };
    // The rows run in order on one panel, so the second also shows that the shape hidden by the
    // first comes back.
    const Case cases[] = {
        {"a fullscreen window on the notch's screen", kLeft, true},
        {"one on the other screen", kRight, false},
        {"a window that left fullscreen", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        active.setFullscreen(c.fullscreen);
        turn();
        EXPECT_EQ(vm().isCoveredByFullscreen(), c.hidden);
        EXPECT_EQ(panelWindow.inputRects.value(panel().windowHandle()).isEmpty(), c.hidden);
    }
    // Covered, the pointer on the notch does not hover it; the panel still opens when asked.
    active.setFullscreen(kLeft);
    turn();
    vm().pointerEntered();
    EXPECT_EQ(vm().phase(), NotchViewModel::Phase::idle);
    controller().present(std::nullopt, true, false);
    turn();
    EXPECT_EQ(vm().phase(), NotchViewModel::Phase::expanded);
    EXPECT_FALSE(panelWindow.inputRects.value(panel().windowHandle()).isEmpty());
    // The pointer moving the notch to the other screen brings it back there.
    controller().dismiss();
    screens.pointer = QPoint(2000, 400);
    // The fullscreen window is still on the left screen. Presenting takes the notch to the screen
    // under the pointer, which is why it ends up uncovered.
    controller().present(std::nullopt, false, false);
    controller().dismiss();
    turn();
    EXPECT_FALSE(vm().isCoveredByFullscreen());
}
