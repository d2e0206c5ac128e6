// The colour sampler on a screen scaled by 2: the pick and the arrow keys work in device pixels,
// finer than the logical coordinates Qt reports.
#include "Platform/X11/SamplerLoupe.h"
#include "Platform/X11/X11ColorSampler.h"
#include "Platform/X11/X11Connection.h"
#include "support/SolidWindow.h"
#include "support/X11TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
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

TEST(ColorSamplerScaled, TheLoupeShowsEveryCellOfItsGrid)
{
    ASSERT_TRUE(kScaled);
    ASSERT_NE(X11Connection::shared(), nullptr);
    x11test::Display x;
    // Four colours meeting at logical 400, 300: device pixel 800, 600 is the bottom right one's first.
    const QRgb topLeft = qRgb(200, 40, 40), topRight = qRgb(40, 200, 40), bottomLeft = qRgb(40, 40, 200),
               bottomRight = qRgb(220, 200, 40);
    SolidWindow a(QRect(350, 250, 50, 50), topLeft), b(QRect(400, 250, 50, 50), topRight),
        c(QRect(350, 300, 50, 50), bottomLeft), d(QRect(400, 300, 50, 50), bottomRight);
    ASSERT_TRUE(waitUntil([&] { return a.painted && b.painted && c.painted && d.painted; }));
    x.sync();
    drainEvents();

    X11ColorSampler sampler(X11Connection::shared());
    int answers = 0;
    xdotool({QStringLiteral("mousemove"), QStringLiteral("800"), QStringLiteral("600")});
    sampler.show([&](std::optional<ColorSampler::Color>) { ++answers; });
    ASSERT_TRUE(waitUntil([&] {
        return !sampler.overlays().isEmpty() && sampler.overlays().first()->hotspot() == QPoint(800, 600);
    }));

    const QSize screen = QGuiApplication::primaryScreen()->geometry().size() * 2;
    const auto l = SamplerLoupe::layout({800, 600}, screen);
    const auto cell = [&](int column, int row) {
        return l.grid.topLeft() + QPoint(column * SamplerLoupe::kCellSize + SamplerLoupe::kCellSize / 2,
                                         row * SamplerLoupe::kCellSize + SamplerLoupe::kCellSize / 2);
    };
    const int last = SamplerLoupe::kCells - 1;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("loupe.png"));
    QImage shot;
    // The corner cells of the grid show the four colours: all of the grid is drawn, not its top-left
    // quarter over black.
    const bool drawn = waitUntil([&] {
        drainEvents();
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
        shot = QImage(file);
        return !shot.isNull() && shot.pixel(cell(0, 0)) == topLeft && shot.pixel(cell(last, 0)) == topRight
               && shot.pixel(cell(0, last)) == bottomLeft && shot.pixel(cell(last, last)) == bottomRight;
    });
    if (const QString keep = qEnvironmentVariable("QB_ARTIFACTS"); !keep.isEmpty() && !shot.isNull() && QDir().mkpath(keep))
        shot.copy(l.bounds.adjusted(-40, -40, 40, 40)).save(keep + QStringLiteral("/color-loupe-scale2.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), screen);
    EXPECT_TRUE(drawn) << std::hex << shot.pixel(cell(0, 0)) << " " << shot.pixel(cell(last, 0)) << " "
                       << shot.pixel(cell(0, last)) << " " << shot.pixel(cell(last, last));
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(waitUntil([&] { return answers == 1; }));
}
