#include "support/RealPanel.h"
#include "support/X11TestSupport.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

bool xrandr(const QStringList& args)
{
    return x11test::run(QStringLiteral("xrandr"), args) == 0;
}

} // namespace

// Two monitors on one X screen, as RandR 1.5 describes them: the closed notch follows the pointer,
// an open panel stays, and removing the panel's monitor moves it.
TEST(PanelScreens, TheClosedNotchFollowsThePointer)
{
    x11test::Display x;
    ASSERT_TRUE(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("L"), QStringLiteral("960/254x1080/286+0+0"),
                        QStringLiteral("screen")}));
    ASSERT_TRUE(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("R"), QStringLiteral("960/254x1080/286+960+0"),
                        QStringLiteral("none")}));
    ASSERT_TRUE(waitUntil([] { return QGuiApplication::screens().size() == 2; }));

    x.moveTo({300, 500});
    RealPanel p;
    p.started();
    // Closed on the left monitor: 298 × 75 centred on 0…960.
    ASSERT_TRUE(waitUntil([&] { return x.frame(p.window()) == QRect(331, 0, 298, 75); }));

    x.moveTo({1500, 500});
    EXPECT_TRUE(waitUntil([&] { return x.frame(p.window()) == QRect(1291, 0, 298, 75); }));
    x.moveTo({200, 700});
    EXPECT_TRUE(waitUntil([&] { return x.frame(p.window()) == QRect(331, 0, 298, 75); }));

    // Open, it stays where it is.
    p.controller.present(std::nullopt, false, false);
    ASSERT_TRUE(waitUntil([&] { return x.frame(p.window()) == QRect(140, 0, 680, 200); }));
    x.moveTo({1500, 500});
    x.moveBy(1, 1);
    x.sync();
    p.settle();
    EXPECT_EQ(x.frame(p.window()), QRect(140, 0, 680, 200));

    // Closed again, the pointer takes it along; then its monitor goes away.
    p.controller.dismiss();
    x.moveBy(-1, -1);
    EXPECT_TRUE(waitUntil([&] { return x.frame(p.window()) == QRect(1291, 0, 298, 75); }));
    x.moveTo({300, 500});
    ASSERT_TRUE(waitUntil([&] { return x.frame(p.window()) == QRect(331, 0, 298, 75); }));
    ASSERT_TRUE(xrandr({QStringLiteral("--delmonitor"), QStringLiteral("L")}));
    // The whole screen is one monitor again: the panel sits at its centre.
    EXPECT_TRUE(waitUntil([&] { return x.frame(p.window()) == QRect(811, 0, 298, 75); }));
}
