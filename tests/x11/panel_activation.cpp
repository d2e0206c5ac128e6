#include "support/RealPanel.h"
#include "support/X11TestSupport.h"

#include <gtest/gtest.h>

// Another regular application becoming active closes the open panel; a dock or panel does not, and
// neither does a second window of the application that was already active.
TEST(PanelActivation, NormalWindowsCollapseTheOpenPanelDocksDoNot)
{
    x11test::Display x;
    x11test::Helper first(QStringLiteral("clicklog"), {QStringLiteral("--title"), QStringLiteral("first")});
    x11test::Helper normal(QStringLiteral("clicklog"), {QStringLiteral("--title"), QStringLiteral("normal")});
    x11test::Helper dock(QStringLiteral("clicklog"),
                         {QStringLiteral("--type"), QStringLiteral("dock"), QStringLiteral("--rect"),
                          QStringLiteral("0,1040,1920,40")});
    const xcb_window_t firstWindow = first.waitReady();
    const xcb_window_t normalWindow = normal.waitReady();
    const xcb_window_t dockWindow = dock.waitReady();
    ASSERT_TRUE(firstWindow && normalWindow && dockWindow);
    // The manager focuses a newly mapped normal window on its own, and under load it may do so late:
    // after our own activation, which it would then undo before the panel starts. Let it finish first.
    waitUntil([&] { return x.activeWindow() == normalWindow; }, 2000);
    ASSERT_TRUE(x11test::activate(x, firstWindow));

    RealPanel p;
    p.started();
    ASSERT_TRUE(p.backends.activeApplication().frontmost());
    EXPECT_EQ(p.backends.activeApplication().frontmost()->identifier, QStringLiteral("qb-clicklog"));

    p.controller.present(std::nullopt, false, false);
    ASSERT_TRUE(x11test::activate(x, normalWindow));
    EXPECT_TRUE(waitUntil([&] { return !p.controller.isExpanded(); }));

    // Openbox refuses to activate a dock: write the property as a manager that does would.
    p.controller.present(std::nullopt, false, false);
    x.setActiveWindow(dockWindow);
    p.settle();
    EXPECT_TRUE(p.controller.isExpanded());

    // Back to a normal window (another process): closes.
    ASSERT_TRUE(x11test::activate(x, firstWindow));
    EXPECT_TRUE(waitUntil([&] { return !p.controller.isExpanded(); }));

    // The panel's own keyboard never counts as another application.
    p.controller.present(std::nullopt, true, false);
    ASSERT_TRUE(waitUntil([&] { return x.focus() == p.window(); }));
    p.settle();
    EXPECT_TRUE(p.controller.isExpanded());
}
