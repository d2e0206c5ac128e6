#include "support/RealPanel.h"
#include "support/X11TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A file dragged out of another application arms the catch: the closed notch widens and its input
// shape grows to the drop area, because an X11 drag finds its target through that shape.
TEST(PanelDrag, ARealDragArmsTheCatch)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("take me.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    x11test::Display x;
    x11test::Helper source(QStringLiteral("dragsource"), {QStringLiteral("--rect"), QStringLiteral("200,500,300,200"), file});
    const xcb_window_t sourceWindow = source.waitReady();
    ASSERT_NE(sourceWindow, 0u);
    ASSERT_TRUE(waitUntil([&] { return x.frame(sourceWindow).size() == QSize(300, 200); }));
    const QPoint start = x.frame(sourceWindow).center();

    RealPanel p;
    p.started();
    ASSERT_TRUE(waitUntil([&] { return x.inputShape(p.window()) == QList<QRect>{QRect(46, 0, 206, 29)}; }));

    x.moveTo(start);
    x.press();
    ASSERT_TRUE(source.waitFor(QStringLiteral("pressed")));
    // Small steps, as a hand would move, until the source starts its drag; each step waits until the
    // source has seen it. The panel's drag watch then arms the catch while the button is down.
    for (int i = 0; i < 60 && !source.saw(QStringLiteral("drag started")); ++i) {
        const qsizetype seen = source.lines().size();
        x.moveBy(2, -2);
        ASSERT_TRUE(waitUntil([&] { return source.lines().size() > seen; })) << "the source saw no move " << i;
    }
    ASSERT_TRUE(source.saw(QStringLiteral("drag started")));
    ASSERT_TRUE(waitUntil([&] { return p.vm().isDragCatchArmed(); }));
    // 236 × 53 wide when armed; the window at least 680 × 380 and the shape at least 560 × 380.
    EXPECT_TRUE(waitUntil([&] { return x.inputShape(p.window()) == QList<QRect>{QRect(60, 0, 560, 380)}; }));
    EXPECT_EQ(x.frame(p.window()), QRect(620, 0, 680, 380));

    // The drag moving over the top of the screen does not pull the notch anywhere, and letting go
    // releases the catch.
    x.moveTo({960, 200});
    x.moveBy(1, 1);
    x.release();
    EXPECT_TRUE(source.waitFor(QStringLiteral("drag ended")));
    EXPECT_TRUE(waitUntil([&] { return !p.vm().isDragCatchArmed(); }));
    EXPECT_TRUE(waitUntil([&] { return x.inputShape(p.window()) == QList<QRect>{QRect(237, 0, 206, 29)}; }));
    EXPECT_TRUE(waitUntil([&] { return x.frame(p.window()) == QRect(811, 0, 298, 75); }));
}
