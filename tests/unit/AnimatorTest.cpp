/*
 * Drives animated values frame by frame on a fake clock and compares them with the closed formulas
 * of the spring and the easing curve. The fixture installs the clock before a test body runs; the
 * test starts an animation, steps the clock to the next due frame and reads the value, so no real
 * time passes. Two things outlive a single value: the shared motion ticker, whose pending wake-ups
 * are counted on the clock, and the global animation intensity, which the fixture puts back to
 * standard after a test.
 */
#include "Core/AnimatedValue.h"
#include "Core/MotionTicker.h"
#include "Core/CubicBezier.h"
#include "Core/Spring.h"
#include "FakeClock.h"
#include "Platform/Facility.h"

#include <gtest/gtest.h>

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    // install_ takes the address of clock_, so clock_ has to stay declared before it; on
    // destruction the order reverses and the installation ends while the clock still exists.
    AnimatorTest() : install_(&clock_) {}
    // The intensity is global, so a test that leaves it expressive or subtle would otherwise
    // change the springs of the tests after it. Doing this in the destructor also covers a test
    // that stops at a failed ASSERT.
    ~AnimatorTest() override { Motion::intensity = AnimationIntensity::standard; }

    // Runs frames until `a` settles (or a few seconds pass), calling `frame` after each tick.
    template <class F>
    void runFrames(const Animated<double>& a, F frame)
    {
        // The cap of 1000 ticks ends the loop even if a spring never settles; the caller's check
        // of the final value then fails instead of the test hanging.
        for (int i = 0; i < 1000 && a.isAnimating(); ++i) {
            clock_.advance(clock_.nextDueIn());
            frame(a.value());
        }
    }

    // Works in displacement from the target, not in values: x0 is start minus target, and the
    // caller adds the target back to the position it gets.
    static Spring::State springAt(const Motion::Animation& a, double x0, double v0, double t)
    {
        return Spring(a.stiffness(), a.damping()).at(x0, v0, t);
    }

    FakeClock clock_;
    ScopedClock install_;
};

} // namespace

TEST_F(AnimatorTest, SpringFollowsTheClosedFormAndKeepsItsParameters)
{
    const Motion::Animation panel = Motion::panel();
    const double start = clock_.now();
    Animated<double> a(0);
    a.animateTo(100, panel);
    Motion::intensity = AnimationIntensity::expressive; // must not affect the running animation
    for (int i = 0; i < 6; ++i) {
        clock_.advance(clock_.nextDueIn());
        const double t = clock_.now() - start;
        // Going from 0 to 100 the displacement starts at 0 - 100 = -100 with no velocity, hence
        // 100 plus the spring's position at time t.
        EXPECT_NEAR(a.value(), 100 + springAt(panel, -100, 0, t).position, 1e-9) << "frame " << i;
    }
    ASSERT_TRUE(a.animator().animation());
    EXPECT_EQ(*a.animator().animation(), panel);
}

TEST_F(AnimatorTest, RetargetKeepsValueAndVelocity)
{
    Animated<double> a(0);
    a.animateTo(100, Motion::snap());
    for (int i = 0; i < 4; ++i)
        clock_.advance(clock_.nextDueIn());
    const double value = a.value();
    const double velocity = a.animator().velocity()[0];
    // A value that still moves upwards is what makes the downward retarget below a real test of
    // kept velocity.
    ASSERT_GT(velocity, 0);

    const Motion::Animation panel = Motion::panel();
    const double retargetAt = clock_.now();
    a.animateTo(-50, panel);
    EXPECT_DOUBLE_EQ(a.value(), value);
    EXPECT_DOUBLE_EQ(a.animator().velocity()[0], velocity);

    // From there it is the new spring started with that state: still moving up at first, no jump.
    clock_.advance(clock_.nextDueIn());
    const double t = clock_.now() - retargetAt;
    // The new target is -50, so the starting displacement is value - (-50) = value + 50, with the
    // old velocity carried over.
    EXPECT_NEAR(a.value(), -50 + springAt(panel, value + 50, velocity, t).position, 1e-9);
    EXPECT_GT(a.value(), value);
    runFrames(a, [](double) {});
    // Exact equality holds because a settled animation ends on its target itself, not merely close
    // to it.
    EXPECT_EQ(a.value(), -50);
}

TEST_F(AnimatorTest, SubtleSpringsNeverOvershootWhileStandardOnesDo)
{
    // The presets are held as functions and called after the intensity is set, so each animation
    // is built under the intensity it is tested with.
    for (auto preset : {Motion::snap, Motion::panel}) {
        Motion::intensity = AnimationIntensity::subtle;
        Animated<double> a(0);
        a.animateTo(100, preset());
        double last = 0;
        // Each frame must lie between the previous value and 100, which rules out both an
        // overshoot and a step back.
        runFrames(a, [&](double v) {
            EXPECT_LE(v, 100);
            EXPECT_GE(v, last);
            last = v;
        });
        EXPECT_EQ(a.value(), 100);

        Motion::intensity = AnimationIntensity::standard;
        Animated<double> b(0);
        b.animateTo(100, preset());
        double peak = 0;
        runFrames(b, [&](double v) { peak = std::max(peak, v); });
        EXPECT_GT(peak, 100);
        EXPECT_EQ(b.value(), 100);
    }
}

TEST_F(AnimatorTest, EaseOutRunsTheCubicForItsDuration)
{
    const Motion::Animation fade = Motion::fade();
    const double start = clock_.now();
    Animated<double> a(0);
    a.animateTo(1, fade);
    clock_.advance(clock_.nextDueIn());
    clock_.advance(clock_.nextDueIn());
    // The value runs from 0 to 1, so the curve's output at the elapsed share of the duration is
    // the value itself, with no scaling.
    EXPECT_NEAR(a.value(), CubicBezier::easeOut().value((clock_.now() - start) / fade.duration()), 1e-12);
    // Two frames have already passed, so a further full duration lands beyond the end of the fade.
    clock_.advance(fade.duration());
    EXPECT_FALSE(a.isAnimating());
    EXPECT_EQ(a.value(), 1);
}

TEST_F(AnimatorTest, OneTickerRunsOnlyWhileSomethingAnimates)
{
    int changes = 0;
    int finished = 0;
    Animated<double> a(0);
    Animated<QColor> b(QColor(Qt::transparent));
    a.setOnChange([&] { ++changes; });
    a.setOnFinished([&] { ++finished; });
    EXPECT_EQ(clock_.pendingCount(), 0);
    a.animateTo(10, Motion::quick());
    b.animateTo(QColor(Qt::white), Motion::fade());
    // Two running animations but a single scheduled wake-up: they share the ticker instead of
    // scheduling one each.
    EXPECT_EQ(clock_.pendingCount(), 1);
    EXPECT_EQ(MotionTicker::shared().runningCount(), 2);
    // Two seconds outlast both animations. More than five changes are expected below, so this one
    // advance has to run the frames in between and not jump to the end.
    clock_.advance(2);
    EXPECT_EQ(clock_.pendingCount(), 0);
    EXPECT_FALSE(MotionTicker::shared().isRunning());
    EXPECT_EQ(a.value(), 10);
    EXPECT_EQ(b.value(), QColor(Qt::white));
    EXPECT_GT(changes, 5);
    EXPECT_EQ(finished, 1);

    // A destroyed animator leaves the ticker.
    {
        Animated<double> c(0);
        c.animateTo(5, Motion::glide());
        EXPECT_EQ(clock_.pendingCount(), 1);
    }
    EXPECT_EQ(clock_.pendingCount(), 0);
}

TEST_F(AnimatorTest, SetAnimatesOnlyUnderATransaction)
{
    Animated<double> a(0);
    a.set(5);
    EXPECT_FALSE(a.isAnimating());
    EXPECT_EQ(a.value(), 5);
    // The same set() call that jumped above now animates, with the animation taken from the
    // enclosing transaction.
    Motion::withAnimation(Motion::quick(), [&] { a.set(10); });
    ASSERT_TRUE(a.isAnimating());
    EXPECT_EQ(*a.animator().animation(), Motion::quick());
    EXPECT_EQ(a.target(), 10);
    a.set(10); // same target again: keeps running
    EXPECT_TRUE(a.isAnimating());
}

TEST_F(AnimatorTest, InstantModeJumpsToTheTarget)
{
    int finished = 0;
    Animated<QRectF> a(QRectF(0, 0, 10, 10));
    a.setOnFinished([&] { ++finished; });
    {
        // The inner scope ends instant mode before the second half, where the same kind of call
        // has to animate again. The finished callback is expected even though no frame ever ran.
        const Motion::ScopedInstant instant;
        a.animateTo(QRectF(5, 5, 20, 20), Motion::panel());
        EXPECT_FALSE(a.isAnimating());
        EXPECT_EQ(a.value(), QRectF(5, 5, 20, 20));
        EXPECT_EQ(finished, 1);
    }
    a.animateTo(QRectF(0, 0, 4, 4), Motion::panel());
    EXPECT_TRUE(a.isAnimating());
    MotionTicker::shared().finishAll();
    EXPECT_EQ(a.value(), QRectF(0, 0, 4, 4));
    EXPECT_EQ(clock_.pendingCount(), 0);
}

TEST_F(AnimatorTest, ColoursMoveInPremultipliedSpace)
{
    // Halfway from clear to opaque red is red at half opacity, not a darkened red.
    const QColor mid = AnimatableTraits<QColor>::fromVector(
        [] {
            // In premultiplied form transparent is all zeros, while red has 1 in both red and
            // alpha. The mean holds 0.5 in both, and dividing by alpha gives red 0.5 / 0.5 = 1 at
            // half opacity.
            auto a = AnimatableTraits<QColor>::toVector(QColor(Qt::transparent));
            auto b = AnimatableTraits<QColor>::toVector(QColor(Qt::red));
            Animator::Vector m{};
            for (int i = 0; i < 4; ++i)
                m[i] = (a[i] + b[i]) / 2;
            return m;
        }());
    EXPECT_NEAR(mid.redF(), 1.0, 1e-4);
    EXPECT_NEAR(mid.alphaF(), 0.5, 1e-4);
}
