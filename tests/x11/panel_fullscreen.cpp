#include "Platform/HotKeys.h"
#include "Platform/X11/X11HotKeys.h"
#include "support/RealPanel.h"
#include "support/X11TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PressCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

} // namespace

// While the active window is fullscreen (it sets _NET_WM_STATE_FULLSCREEN) the closed notch is hidden
// and every click at the top of the screen reaches that window; the hot keys still open the panel, and
// the notch is back once the window is gone.
TEST(PanelFullscreen, AFullscreenWindowHidesTheClosedNotchButNotTheHotKeys)
{
    x11test::Display x;
    RealPanel p;
    p.started();
    PressCounter presses;
    p.panel().windowHandle()->installEventFilter(&presses);
    ASSERT_TRUE(waitUntil([&] { return x.viewable(p.window()) && !x.inputShape(p.window()).isEmpty(); }));
    const QList<QRect> closedShape = x.inputShape(p.window());

    auto video = std::make_unique<x11test::Helper>(QStringLiteral("clicklog"),
                                                   QStringList{QStringLiteral("--fullscreen"), QStringLiteral("--title"),
                                                               QStringLiteral("video")});
    const xcb_window_t videoWindow = video->waitReady();
    ASSERT_NE(videoWindow, 0u);
    ASSERT_TRUE(x11test::activate(x, videoWindow));
    ASSERT_TRUE(waitUntil([&] { return p.vm().isCoveredByFullscreen(); }));
    EXPECT_TRUE(p.vm().contentSize().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return x.inputShape(p.window()).isEmpty(); }));
    x.click({960, 5});
    EXPECT_TRUE(video->waitFor(QStringLiteral("press 1 960 5")));
    p.settle();
    EXPECT_EQ(presses.presses, 0);

    // A hot key opens the panel over the fullscreen window; closed again, the notch hides again.
    X11HotKeys keys(X11Connection::shared());
    keys.setHandler([&](quint32) { p.controller.present(std::nullopt, true, false); });
    ASSERT_TRUE(keys.registerKey(1, 9, CarbonModifier::command | CarbonModifier::shift));
    x11test::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("super+shift+v")});
    EXPECT_TRUE(waitUntil([&] { return p.controller.isExpanded() && !x.inputShape(p.window()).isEmpty(); }));
    p.controller.dismiss();
    EXPECT_TRUE(waitUntil([&] { return x.inputShape(p.window()).isEmpty(); }));
    EXPECT_TRUE(p.vm().isCoveredByFullscreen());

    // The fullscreen window goes: the notch comes back.
    video.reset();
    EXPECT_TRUE(waitUntil([&] { return !p.vm().isCoveredByFullscreen(); }));
    EXPECT_TRUE(waitUntil([&] { return x.inputShape(p.window()) == closedShape; }));
}
