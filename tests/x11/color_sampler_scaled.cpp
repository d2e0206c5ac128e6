// The colour sampler on a screen scaled by 2: the pick and the arrow keys work in device pixels,
// finer than the logical coordinates Qt reports.
#include "Platform/X11/X11ColorSampler.h"
#include "Platform/X11/X11Connection.h"
#include "support/SolidWindow.h"
#include "support/X11TestSupport.h"

#include <QPainter>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Before main(): Qt reads the scale when the application object is made.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");

} // namespace

TEST(ColorSamplerScaled, PicksAndStepsByDevicePixel)
{
    ASSERT_TRUE(kScaled);
    ASSERT_NE(X11Connection::shared(), nullptr);
    x11test::Display x;
    const QRgb left = qRgb(200, 0, 0), right = qRgb(0, 0, 200);
    // Logical 150…200 and 200…250: the seam is at device pixel 400.
    SolidWindow a(QRect(150, 100, 50, 50), left), b(QRect(200, 100, 50, 50), right);
    ASSERT_TRUE(waitUntil([&] { return a.painted && b.painted; }));
    ASSERT_EQ(a.devicePixelRatioF(), 2);
    x.sync();
    drainEvents();

    X11ColorSampler sampler(X11Connection::shared());
    std::optional<ColorSampler::Color> answer;
    int answers = 0;
    auto show = [&] {
        sampler.show([&](std::optional<ColorSampler::Color> c) {
            answer = c;
            ++answers;
        });
        return waitUntil([&] { return !sampler.overlays().isEmpty() && sampler.overlays().first()->hotspot(); });
    };

    // The server's pixel 399 is logical 199.5: still the left window.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("399"), QStringLiteral("250")});
    ASSERT_TRUE(show());
    ASSERT_TRUE(waitUntil([&] { return sampler.overlays().first()->hotspot() == QPoint(399, 250); }));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(waitUntil([&] { return answers == 1; }));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->red, 200 / 255.0);

    // One step right is one device pixel, across the seam.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("399"), QStringLiteral("250")});
    ASSERT_TRUE(show());
    xdotool({QStringLiteral("key"), QStringLiteral("Right")});
    ASSERT_TRUE(waitUntil([&] { return x.pointer() == QPoint(400, 250); }));
    drainEvents();
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(waitUntil([&] { return answers == 2; }));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->blue, 200 / 255.0);
    EXPECT_EQ(answer->red, 0);
}
