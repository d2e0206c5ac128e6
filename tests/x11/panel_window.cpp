/*
 * Runs the real panel on an X display and checks which window gets mouse presses and keys as the
 * panel opens and closes. A helper program stands in for the other application and logs what it
 * receives, while Recorder notes what reaches the panel's window. The first test compares clicks
 * with the panel's input shape, and the second follows keyboard focus to the panel and back. X
 * requests take effect asynchronously, so the tests wait for each state before sending the input
 * that depends on it.
 */
#include "support/RealPanel.h"
#include "support/X11TestSupport.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Counts the presses and keys that reach a window.
class Recorder : public QObject {
public:
    int presses = 0;
    QStringList keys;

protected:
    // It only observes: returning false lets the event go on to the window, so the panel still
    // reacts to the press or key.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress)
            ++presses;
        else if (e->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent*>(e)->text());
        return false;
    }
};

} // namespace

TEST(PanelWindow, ClicksReachThePanelOnlyInsideItsShape)
{
    x11test::Display x;
    // Maximized, so it lies under the panel and logs the clicks that the panel's shape lets
    // through.
    x11test::Helper below(QStringLiteral("clicklog"), {QStringLiteral("--maximized"), QStringLiteral("--frameless")});
    ASSERT_NE(below.waitReady(), 0u);
    RealPanel p;
    p.started();
    Recorder rec;
    p.panel().windowHandle()->installEventFilter(&rec);

    // Override-redirect, at the top centre: 206 × 29 interactive in a 298 × 75 window.
    ASSERT_TRUE(waitUntil([&] { return x.viewable(p.window()) && x.frame(p.window()) == QRect(811, 0, 298, 75); }));
    EXPECT_TRUE(x.overrideRedirect(p.window()));
    // The shape is relative to the window: starting at x 811 + 46 = 857 and 206 wide, it covers
    // screen x 857 to 1062 and y 0 to 28.
    EXPECT_EQ(x.inputShape(p.window()), QList<QRect>{QRect(46, 0, 206, 29)});

    x.click({960, 10});
    EXPECT_TRUE(waitUntil([&] { return rec.presses == 1; }));
    x.click({960, 50}); // inside the window, below its shape
    EXPECT_TRUE(below.waitFor(QStringLiteral("press 1 960 50")));
    // 830 - 811 = 19, left of the shape's edge at 46.
    x.click({830, 10}); // inside the window, beside its shape
    EXPECT_TRUE(below.waitFor(QStringLiteral("press 1 830 10")));
    EXPECT_EQ(rec.presses, 1);

    // Opened and closed again: the shape is small at once while the window shrinks later.
    p.controller.present(std::nullopt, false, false);
    ASSERT_TRUE(waitUntil([&] { return x.inputShape(p.window()) == QList<QRect>{QRect(46, 0, 588, 154)}; }));
    p.controller.dismiss();
    // The offset shows the window has not shrunk yet: (680 - 206) / 2 = 237, where the small
    // window gives (298 - 206) / 2 = 46.
    ASSERT_TRUE(waitUntil([&] { return x.inputShape(p.window()) == QList<QRect>{QRect(237, 0, 206, 29)}; }));
    below.clear();
    x.click({960, 110}); // 100 points below the notch, inside the still large window
    EXPECT_TRUE(below.waitFor(QStringLiteral("press 1 960 110")));
    EXPECT_EQ(rec.presses, 1);
}

TEST(PanelWindow, PresentWithFocusTakesTheKeysAndDismissGivesThemBack)
{
    x11test::Display x;
    x11test::Helper other(QStringLiteral("clicklog"), {QStringLiteral("--rect"), QStringLiteral("100,300,400,300")});
    const xcb_window_t otherWindow = other.waitReady();
    ASSERT_NE(otherWindow, 0u);
    // The click below aims at the frame's centre, so the size has to be final first.
    ASSERT_TRUE(waitUntil([&] { return x.frame(otherWindow).size() == QSize(400, 300); }));
    // Gives the other window the focus, so there is a known place for the keys to return to.
    x.click(x.frame(otherWindow).center());
    ASSERT_TRUE(waitUntil([&] { return x.focus() == otherWindow; }));

    RealPanel p;
    p.started();
    Recorder rec;
    p.panel().windowHandle()->installEventFilter(&rec);

    p.controller.present(std::nullopt, true, false);
    EXPECT_TRUE(waitUntil([&] { return x.focus() == p.window(); }));
    x11test::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("a")});
    EXPECT_TRUE(waitUntil([&] { return rec.keys.contains(QStringLiteral("a")); }));
    EXPECT_FALSE(other.saw(QStringLiteral("key")));

    p.controller.dismiss();
    EXPECT_TRUE(waitUntil([&] { return x.focus() == otherWindow; }));
    x11test::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("b")});
    EXPECT_TRUE(other.waitFor(QStringLiteral("key b")));
    EXPECT_FALSE(rec.keys.contains(QStringLiteral("b")));

    // Escape on a tool goes back to the selector, on the selector it closes and gives the keys back.
    p.controller.present(VarekModule::color, true, false);
    // xdotool types into whatever window has the focus, so an earlier Escape could go to the other
    // window.
    ASSERT_TRUE(waitUntil([&] { return x.focus() == p.window(); }));
    x11test::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    // The selection must be empty before the second Escape is sent; this shows that the first one
    // only left the tool.
    EXPECT_TRUE(waitUntil([&] { return !p.vm().selection(); }));
    EXPECT_TRUE(p.controller.isExpanded());
    x11test::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(waitUntil([&] { return !p.controller.isExpanded() && x.focus() == otherWindow; }));
    EXPECT_FALSE(other.saw(QStringLiteral("key 16777216"))) << "Escape stayed with the panel";
}
