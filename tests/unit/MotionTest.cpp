/*
 * Checks the animation presets, the spring formulas and the nesting of animation transactions. A
 * preset is a function that reads the global Motion::intensity when it is called and returns an
 * Animation with its time and damping already worked out. Because that strength is shared by all
 * tests, each one that changes it does so under a ScopedIntensity, which puts the old value back
 * at the end of the scope.
 */
#include "Core/Motion.h"

#include <gtest/gtest.h>

namespace {

// The initializer saves the global before the constructor body overwrites it. The destructor also
// runs when a test leaves early, and it undoes later direct assignments to Motion::intensity in
// the same scope.
struct ScopedIntensity {
    explicit ScopedIntensity(AnimationIntensity i) : saved(Motion::intensity) { Motion::intensity = i; }
    ~ScopedIntensity() { Motion::intensity = saved; }
    AnimationIntensity saved;
};

struct PresetRow {
    const char* name;
    Motion::Animation (*preset)();
    double base;
    bool spring;
    // Literal times and damping fractions for subtle, standard, expressive.
    std::array<double, 3> times;
    std::array<double, 3> damping;
};

// Times are base × 0.82, 1.0 and 1.14, for example 0.42 × 1.14 = 0.4788 for the expressive panel.
// The damping zeros of "fade" are placeholders: it is no spring, and the test skips them.
const std::array<PresetRow, 5> kTable{{
    {"snap", Motion::snap, 0.24, true, {0.1968, 0.24, 0.2736}, {1.0, 0.92, 0.85}},
    {"panel", Motion::panel, 0.42, true, {0.3444, 0.42, 0.4788}, {1.0, 0.84, 0.70}},
    {"quick", Motion::quick, 0.22, true, {0.1804, 0.22, 0.2508}, {1.0, 1.0, 1.0}},
    {"glide", Motion::glide, 0.30, true, {0.246, 0.30, 0.342}, {1.0, 1.0, 1.0}},
    {"fade", Motion::fade, 0.16, false, {0.1312, 0.16, 0.1824}, {0, 0, 0}},
}};

} // namespace

TEST(Motion, PresetsFollowTheStrengthTable)
{
    // Must stand in the order of AnimationIntensity::allCases(), since the same index picks the
    // strength, the scale and the table columns.
    const std::array<double, 3> scales{0.82, 1.0, 1.14};
    for (const PresetRow& row : kTable) {
        for (size_t i = 0; i < 3; ++i) {
            const ScopedIntensity strength(AnimationIntensity::allCases()[i]);
            const Motion::Animation a = row.preset();
            SCOPED_TRACE(std::string(row.name) + " at " + Motion::intensity.rawValue().toStdString());
            EXPECT_EQ(a.isSpring(), row.spring);
            // The time is the product computed in double, bit for bit, and equal to the table's value.
            EXPECT_EQ(a.response(), row.base * scales[i]);
            // Tolerates a few units in the last place, because a decimal literal such as 0.1968
            // need not be the same double as the product 0.24 × 0.82.
            EXPECT_DOUBLE_EQ(a.response(), row.times[i]);
            EXPECT_EQ(a.blendDuration(), 0);
            if (row.spring) {
                EXPECT_DOUBLE_EQ(a.dampingFraction(), row.damping[i]);
            }
        }
    }
}

TEST(Motion, TimesAreTheDoubleProductNotTheRoundedLiteral)
{
    const ScopedIntensity strength(AnimationIntensity::subtle);
    EXPECT_EQ(Motion::snap().response(), 0.19679999999999997);
    EXPECT_NE(Motion::snap().response(), 0.1968);
}

TEST(Motion, SubtleNeverBouncesAndIsTheFastest)
{
    const ScopedIntensity subtle(AnimationIntensity::subtle);
    for (auto preset : {Motion::snap, Motion::panel, Motion::quick, Motion::glide})
        EXPECT_EQ(preset().dampingFraction(), 1.0);
    // Both times are read before the strength changes below; a later call would already give the
    // expressive value.
    const double subtleSnap = Motion::snap().response();
    const double subtlePanel = Motion::panel().response();
    Motion::intensity = AnimationIntensity::expressive;
    EXPECT_GT(Motion::snap().response(), subtleSnap);
    EXPECT_GT(Motion::panel().response(), subtlePanel);
}

TEST(Motion, EachReadUsesTheStrengthOfThatMoment)
{
    const ScopedIntensity standard(AnimationIntensity::standard);
    const Motion::Animation before = Motion::panel();
    Motion::intensity = AnimationIntensity::expressive;
    const Motion::Animation after = Motion::panel();
    // 1 - 2 × 0.08 = 0.84. The animation taken before the change keeps its values, so only a new
    // call sees the new strength.
    EXPECT_EQ(before, Motion::Animation::spring(0.42, 1 - 2 * 0.08));
    EXPECT_DOUBLE_EQ(after.response(), 0.4788);
    EXPECT_DOUBLE_EQ(after.dampingFraction(), 0.70);
}

TEST(Motion, SpringConstantsOfMassOne)
{
    const auto a = Motion::Animation::spring(0.5, 0.8);
    EXPECT_DOUBLE_EQ(a.stiffness(), std::pow(2 * M_PI / 0.5, 2));
    // For mass 1 the damping is 2 × fraction × √stiffness; with √stiffness = 2π / 0.5 that gives
    // 4π × 0.8 / 0.5, about 20.1.
    EXPECT_DOUBLE_EQ(a.damping(), 4 * M_PI * 0.8 / 0.5);
}

TEST(Motion, TransactionsNestAndRestore)
{
    EXPECT_FALSE(Motion::currentAnimation());
    Motion::withAnimation(Motion::panel(), [] {
        EXPECT_EQ(Motion::currentAnimation(), Motion::panel());
        // Inside an animated block this must hide the outer animation, not merely add none of its
        // own.
        Motion::withoutAnimation([] { EXPECT_FALSE(Motion::currentAnimation()); });
        Motion::withAnimation(Motion::fade(), [] { EXPECT_EQ(Motion::currentAnimation(), Motion::fade()); });
        // Both inner blocks have ended, so the outer animation has to be current again and not the
        // last one used.
        EXPECT_EQ(Motion::currentAnimation(), Motion::panel());
    });
    EXPECT_FALSE(Motion::currentAnimation());
    // The value returned by the callable is passed through to the caller.
    EXPECT_EQ(Motion::withAnimation(Motion::snap(), [] { return 7; }), 7);
}
