/*
 * Runs the X11 colour sampler on a live X server, with real windows as targets and xdotool as the
 * user's hand. A typical test places solid windows, moves the pointer, calls show(), waits until
 * the overlays are viewable, sends a key or click and then waits for the callback's answer. The
 * windows have to be painted before show(), since the colours come from a capture of the screen.
 * The tests share one display, so the one that changes its monitors comes last.
 */
#include "Platform/X11/SamplerLoupe.h"
#include "Platform/X11/X11ColorSampler.h"
#include "Platform/X11/X11Connection.h"
#include "support/SolidWindow.h"
#include "support/X11TestSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using Color = ColorSampler::Color;

// A borderless window of one solid colour at an exact place (no window manager moves it).

Color exact(QRgb c)
{
    // Scales each channel from 0..255 to 0..1, so 0x33 = 51 gives 0.2. The tests compare with ==,
    // so a pick that is off by one step in any channel fails.
    return {qRed(c) / 255.0, qGreen(c) / 255.0, qBlue(c) / 255.0};
}

// Keeps the number of callbacks apart from their value: answers == 0 means still sampling, while
// answers == 1 with an empty answer means ended without a colour.
class ColorSamplerX11 : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running without a connection.
    void SetUp() override { ASSERT_NE(X11Connection::shared(), nullptr); }

    // Solid windows, drawn and on the screen, so that the capture holds them.
    void place(std::initializer_list<std::pair<QRect, QRgb>> windows)
    {
        for (const auto& [frame, color] : windows)
            solids.push_back(std::make_unique<SolidWindow>(frame, color));
        // Creating a window does not draw it. Each one has to report its paint, and the sync and
        // drain below then let the server catch up before a capture.
        ASSERT_TRUE(waitUntil([&] {
            for (const auto& s : solids)
                if (!s->painted)
                    return false;
            return true;
        }));
        x.sync();
        drainEvents();
    }
    void show()
    {
        // Cleared on each call because some tests sample several times, and an old answer would
        // end the next wait at once.
        answers = 0;
        answer.reset();
        sampler.show([this](std::optional<Color> c) {
            ++answers;
            answer = c;
        });
        EXPECT_EQ(answers, 0); // never from inside show()
    }
    bool shown()
    {
        // An empty list is ruled out first, since all_of() is true for it. The handle is checked
        // before winId(), which would otherwise create the native window itself. The server is
        // then asked whether the window is viewable, as input sent earlier could miss it.
        return waitUntil([&] {
            const auto o = sampler.overlays();
            return !o.isEmpty() && std::all_of(o.begin(), o.end(), [&](SamplerOverlay* w) {
                return w->windowHandle() && x.viewable(xcb_window_t(w->winId()));
            });
        });
    }
    bool answered() { return waitUntil([&] { return answers > 0; }); }

    x11test::Display x;
    int answers = 0;
    std::optional<Color> answer;
    // Declared after the answer fields, so it is destroyed before the fields its callback writes
    // to.
    X11ColorSampler sampler{X11Connection::shared()};
    std::vector<std::unique_ptr<SolidWindow>> solids;
};

} // namespace

TEST_F(ColorSamplerX11, AClickPicksTheExactPixel)
{
    // The second colour has three different channels, two of them next to the ends of the range,
    // so swapped channels or careless rounding would show.
    const QRgb teal = qRgb(0x33, 0x66, 0x99), odd = qRgb(1, 254, 127);
    place({{QRect(100, 200, 120, 90), teal}, {QRect(400, 200, 120, 90), odd}});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("150"), QStringLiteral("240")});
    show();
    ASSERT_TRUE(shown());
    // Override-redirect, full screen, one per screen.
    const auto overlays = sampler.overlays();
    ASSERT_EQ(overlays.size(), 1);
    EXPECT_TRUE(x.overrideRedirect(xcb_window_t(overlays.first()->winId())));
    EXPECT_EQ(x.frame(xcb_window_t(overlays.first()->winId())), QRect(0, 0, 1920, 1080));

    // The pointer started over the teal window, so an answer of teal would mean that the pick used
    // the place where sampling began.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("450"), QStringLiteral("250"), QStringLiteral("click"),
             QStringLiteral("1")});
    ASSERT_TRUE(answered());
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, exact(odd));
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(sampler.isShowing());
}

TEST_F(ColorSamplerX11, EscapeAndARightClickCancel)
{
    place({{QRect(100, 200, 120, 90), qRgb(200, 10, 10)}});
    for (const char* how : {"Escape", "right click"}) {
        SCOPED_TRACE(how);
        xdotool({QStringLiteral("mousemove"), QStringLiteral("150"), QStringLiteral("240")});
        show();
        ASSERT_TRUE(shown());
        if (QByteArray(how) == "Escape")
            xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        else
            xdotool({QStringLiteral("click"), QStringLiteral("3")});
        ASSERT_TRUE(answered());
        // Checked after answered(), so an empty value means cancelled and not still pending.
        EXPECT_FALSE(answer);
        EXPECT_FALSE(sampler.isShowing());
    }
}

TEST_F(ColorSamplerX11, ArrowKeysMoveTheHotspotByOnePixel)
{
    const QRgb left = qRgb(10, 20, 30), right = qRgb(40, 50, 60);
    place({{QRect(300, 300, 50, 50), left}, {QRect(350, 300, 50, 50), right}});
    // The left window covers x = 300 to 349, so the pointer starts on its last column. One step
    // right is 350, the first column of the other colour, and a step of any other size ends on
    // another pixel.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("349"), QStringLiteral("320")});
    show();
    ASSERT_TRUE(shown());
    xdotool({QStringLiteral("key"), QStringLiteral("Right")});
    // The arrow key has to move the server's pointer too, not just the loupe's own idea of the
    // place. The click below is sent wherever that pointer is.
    ASSERT_TRUE(waitUntil([&] { return x.pointer() == QPoint(350, 320); }));
    EXPECT_EQ(sampler.overlays().first()->hotspot(), QPoint(350, 320));
    drainEvents();
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(answered());
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, exact(right));
}

TEST_F(ColorSamplerX11, ReturnAndSpaceTakeTheColourUnderTheLoupe)
{
    const QRgb left = qRgb(10, 20, 30), right = qRgb(40, 50, 60);
    place({{QRect(300, 300, 50, 50), left}, {QRect(350, 300, 50, 50), right}});
    for (const char* key : {"Return", "space", "KP_Enter"}) {
        SCOPED_TRACE(key);
        xdotool({QStringLiteral("mousemove"), QStringLiteral("349"), QStringLiteral("320")});
        show();
        ASSERT_TRUE(shown());
        // Moved by the keyboard first: the pick is where the loupe is, not where the pointer was.
        xdotool({QStringLiteral("key"), QStringLiteral("Right")});
        // Waits on the hotspot, because these keys pick at the loupe. Sent too early, the key
        // would take the left colour.
        ASSERT_TRUE(waitUntil([&] { return sampler.overlays().first()->hotspot() == QPoint(350, 320); }));
        xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
        ASSERT_TRUE(answered());
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, exact(right));
        EXPECT_FALSE(sampler.isShowing());
    }
}

TEST_F(ColorSamplerX11, TheLoupeIsOnTheScreen)
{
    const QRgb fill = qRgb(0xE0, 0x30, 0x80);
    place({{QRect(600, 400, 200, 200), fill}});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("700"), QStringLiteral("500")});
    show();
    ASSERT_TRUE(shown());
    ASSERT_TRUE(waitUntil([&] { return sampler.overlays().first()->hotspot() == QPoint(700, 500); }));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("loupe.png"));
    bool captured = false;
    // Tries again until the loupe shows up, since a viewable overlay may not have been painted
    // yet. The drain lets it paint before execute() blocks this thread for the screenshot.
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
        const QImage shot(file);
        const auto l = SamplerLoupe::layout({700, 500}, {1920, 1080});
        // A magnified cell in the fill's colour, the centre outlined in white, the dark rim.
        captured = !shot.isNull() && shot.pixel(l.grid.topLeft() + QPoint(6, 6)) == fill &&
                   shot.pixel(l.centre.topLeft() + QPoint(1, 1)) == qRgb(255, 255, 255) &&
                   qRed(shot.pixel(l.grid.topLeft() - QPoint(1, 1))) < 60;
        return captured;
    }));
    EXPECT_TRUE(captured);
    // Keeps a copy of the screenshot for a person to look at when QB_ARTIFACTS names a directory.
    if (const QString keep = qEnvironmentVariable("QB_ARTIFACTS"); !keep.isEmpty())
        QFile::copy(file, keep + QStringLiteral("/color-loupe.png"));
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(answered());
}

TEST_F(ColorSamplerX11, ARefusedPointerGrabAnswersNoneAtOnce)
{
    // Another client holds the pointer, as a menu of another program would.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    auto* grab = xcb_grab_pointer_reply(
        other, xcb_grab_pointer(other, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE,
                                XCB_CURSOR_NONE, XCB_CURRENT_TIME),
        nullptr);
    ASSERT_TRUE(grab && grab->status == XCB_GRAB_STATUS_SUCCESS);
    // The reply was allocated by xcb and belongs to the caller.
    std::free(grab);
    show();
    ASSERT_TRUE(answered());
    EXPECT_FALSE(answer);
    EXPECT_FALSE(sampler.isShowing());
    // Closing the connection also releases its pointer grab, which would otherwise block the tests
    // that follow.
    xcb_disconnect(other);
}

TEST_F(ColorSamplerX11, AShowWhileOneIsUpAnswersNoneAndKeepsTheFirst)
{
    place({{QRect(100, 200, 120, 90), qRgb(9, 9, 9)}});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("150"), QStringLiteral("240")});
    show();
    ASSERT_TRUE(shown());
    int second = 0;
    // Starts out holding a colour, so finding it empty later proves that the callback really
    // passed none.
    std::optional<Color> secondAnswer{Color{}};
    sampler.show([&](std::optional<Color> c) {
        ++second;
        secondAnswer = c;
    });
    ASSERT_TRUE(waitUntil([&] { return second == 1; }));
    EXPECT_FALSE(secondAnswer);
    EXPECT_TRUE(sampler.isShowing());
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(answered());
    // Compares the optional itself: an empty one is unequal to any colour, so this covers a
    // missing answer as well.
    EXPECT_EQ(answer, exact(qRgb(9, 9, 9)));
}

// Two monitors on one X screen: a pick on the second one is right, and a display change meanwhile ends
// the sampling without a colour. Last, since it changes the monitors for the rest of the run.
TEST_F(ColorSamplerX11, TwoMonitors)
{
    auto xrandr = [](const QStringList& args) { return QProcess::execute(QStringLiteral("xrandr"), args) == 0; };
    // The geometry reads width/mm x height/mm + x + y. L covers x = 0 to 959 and R covers 960 to
    // 1919, which splits the 1920 pixels in half. R is given "none" because the one output already
    // belongs to L.
    ASSERT_TRUE(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("L"), QStringLiteral("960/254x1080/286+0+0"),
                        QStringLiteral("screen")}));
    ASSERT_TRUE(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("R"), QStringLiteral("960/254x1080/286+960+0"),
                        QStringLiteral("none")}));
    // Qt learns of the new monitors through events, and the sampler's two overlays below depend on
    // both being known.
    ASSERT_TRUE(waitUntil([] { return QGuiApplication::screens().size() == 2; }));
    const QRgb second = qRgb(0x12, 0xAB, 0xEF);
    // The second window starts at x = 1500 and so lies wholly on R. Coordinates taken relative to
    // a monitor and not to the whole screen would miss it.
    place({{QRect(100, 100, 100, 100), qRgb(1, 2, 3)}, {QRect(1500, 600, 100, 100), second}});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("150"), QStringLiteral("150")});
    show();
    ASSERT_TRUE(shown());
    ASSERT_EQ(sampler.overlays().size(), 2);
    xdotool({QStringLiteral("mousemove"), QStringLiteral("1550"), QStringLiteral("650"), QStringLiteral("click"),
             QStringLiteral("1")});
    ASSERT_TRUE(answered());
    EXPECT_EQ(answer, exact(second));

    show();
    ASSERT_TRUE(shown());
    // Removed while the overlays are up, so the layout they were made for no longer holds. No key
    // or click is sent, so the empty answer comes from the change alone.
    ASSERT_TRUE(xrandr({QStringLiteral("--delmonitor"), QStringLiteral("R")}));
    ASSERT_TRUE(answered());
    EXPECT_FALSE(answer);
    EXPECT_FALSE(sampler.isShowing());
}
