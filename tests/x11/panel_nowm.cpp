#include "support/RealPanel.h"
#include "support/X11TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

// Without a window manager nobody keeps the override-redirect panel on top, and without a compositor
// its transparent pixels cannot blend. The suite's display has both a manager and no compositor, so
// this test runs itself again on a display of its own without a manager.
namespace {

bool onBareDisplay()
{
    return qEnvironmentVariableIsSet("QB_BARE_DISPLAY");
}

int runOnBareDisplay(const char* filter)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QB_BARE_DISPLAY"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral(QB_SOURCE_DIR "/scripts/with-xvfb"),
                {QStringLiteral("--"), QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + QLatin1String(filter)});
    child.waitForFinished(120000);
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

class Presses : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress)
            ++count;
        return false;
    }
};

} // namespace

TEST(PanelWithoutWindowManager, StaysOnTopIsCutToItsOutlineAndHandsTheKeysBack)
{
    if (!onBareDisplay()) {
        EXPECT_EQ(runOnBareDisplay("PanelWithoutWindowManager.*"), 0);
        return;
    }
    x11test::Display x;
    RealPanel p;
    p.started();
    Presses presses;
    p.panel().windowHandle()->installEventFilter(&presses);
    ASSERT_TRUE(waitUntil([&] { return x.viewable(p.window()) && x.frame(p.window()) == QRect(811, 0, 298, 75); }));

    // The drawn outline stands in for the window's shape: only the notch shows.
    EXPECT_EQ(x.boundingShape(p.window()), QList<QRect>{QRect(46, 0, 206, 29)});

    // A window mapped later over the notch does not cover it.
    x11test::Helper later(QStringLiteral("clicklog"), {QStringLiteral("--rect"), QStringLiteral("0,0,1920,400")});
    ASSERT_NE(later.waitReady(), 0u);
    // The program raises the panel again when it hears of the new window.
    x.sync();
    p.settle();
    x.click({960, 10});
    EXPECT_TRUE(waitUntil([&] { return presses.count == 1; }));
    x.click({960, 60});
    EXPECT_TRUE(later.waitFor(QStringLiteral("press 1 960 60")));
    EXPECT_FALSE(later.saw(QStringLiteral("press 1 960 10")));

    // No manager: the keyboard goes straight back to where it was.
    const xcb_window_t before = x.focus();
    p.controller.present(std::nullopt, true, false);
    EXPECT_TRUE(waitUntil([&] { return x.focus() == p.window(); }));
    p.controller.dismiss();
    EXPECT_TRUE(waitUntil([&] { return x.focus() == before; }));
}
