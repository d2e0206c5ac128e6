/*
 * Pins the onboarding logic without building a window: the page and footer each step gives, how
 * the tool tour advances and hides tools, and how the looping notch demo is timed and drawn. The
 * tour tests share one chain, MemoryDefaults under SettingsStore under ToolTourModel, so a switch
 * made in the tour can be read back from the store. The demo tests run on a fake clock that is
 * installed before the demo is built, and they move time forward by hand.
 */
#include "Core/Motion.h"
#include "Core/NotchThemeSwatch.h"
#include "FakeClock.h"
#include "MemoryDefaults.h"
#include "Onboarding/NotchDemo.h"
#include "Onboarding/OnboardingSteps.h"
#include "Onboarding/ToolTourModel.h"
#include "Platform/Facility.h"
#include "Services/SettingsStore.h"

#include <gtest/gtest.h>

TEST(OnboardingSteps, FooterAndPageOfEveryStep)
{
    // One row per step. The ends clamp instead of wrapping: going back from step 0 stays on 0 and
    // going on from step 4 stays on 4, so both calls give a valid step without a check by the
    // caller.
    struct Case {
        int step;
        OnboardingPage page;
        bool back;
        const char* main;
        int next;
        int previous;
    };
    const Case cases[] = {
        {0, OnboardingPage::welcome, false, "Continue", 1, 0},
        {1, OnboardingPage::reach, true, "Continue", 2, 0},
        {2, OnboardingPage::tools, true, "Continue", 3, 1},
        {3, OnboardingPage::look, true, "Continue", 4, 2},
        {4, OnboardingPage::ready, true, "Get Started", 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(OnboardingSteps::page(c.step), c.page);
        EXPECT_EQ(OnboardingSteps::showsBack(c.step), c.back);
        EXPECT_EQ(OnboardingSteps::mainTitle(c.step), QString::fromUtf8(c.main));
        EXPECT_EQ(OnboardingSteps::finishes(c.step), c.step == 4);
        EXPECT_EQ(OnboardingSteps::next(c.step), c.next);
        EXPECT_EQ(OnboardingSteps::back(c.step), c.previous);
        // Dots are compared for every pair of step and dot, so exactly one is bright (0.65) and
        // the others are dim (0.16).
        for (int dot = 0; dot < OnboardingSteps::count; ++dot)
            EXPECT_DOUBLE_EQ(OnboardingSteps::dotOpacity(c.step, dot), dot == c.step ? 0.65 : 0.16);
    }
    // Any other step shows the last page.
    for (int other : {-1, 5, 99})
        EXPECT_EQ(OnboardingSteps::page(other), OnboardingPage::ready) << other;
}

TEST(OnboardingSteps, LookPageGridHasFourColumns)
{
    // 600 points less 38 on each side.
    EXPECT_EQ(adaptiveColumns(524, 116, 10), 4);
}

namespace {

// Members are built in this order and destroyed in reverse: the tour is constructed from the
// settings and the settings from the defaults, so neither may move above what it is given.
struct Tour : ::testing::Test {
    MemoryDefaults defaults;
    SettingsStore settings{defaults};
    ToolTourModel tour{settings};
};

} // namespace

TEST_F(Tour, SixTicksWrapAroundToTheFirstTool)
{
    // The list starts with the tool shown before the first tick, so six ticks give seven entries
    // and the last equals the first.
    QList<VarekModule> seen{tour.current()};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(tour.tick());
        seen.append(tour.current());
    }
    EXPECT_EQ(seen, (QList<VarekModule>{VarekModule::clipboard, VarekModule::color, VarekModule::assets,
                                         VarekModule::projects, VarekModule::imageInfo, VarekModule::audioInfo,
                                         VarekModule::clipboard}));
    // Wrapping around does not count as the end of the tour; it goes on advancing by itself.
    EXPECT_TRUE(tour.isAuto());
}

TEST_F(Tour, TakingOverStopsTheAdvanceAndKeepsTheIndex)
{
    struct Case {
        const char* name;
        std::function<void(ToolTourModel&)> act;
        int index;
    };
    // Every case starts on index 1. The last two leave the index there and still stop the advance,
    // so it is the act of choosing that counts and not a change of tool.
    const Case cases[] = {
        {"pick another tool", [](ToolTourModel& t) { t.pick(3); }, 3},
        {"pick the tool shown", [](ToolTourModel& t) { t.pick(1); }, 1},
        {"touch the switch", [](ToolTourModel& t) { t.setEnabled(true); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own store and tour, because a tour that was taken over stays stopped
        // and would spoil the next case.
        MemoryDefaults d;
        SettingsStore s{d};
        ToolTourModel t{s};
        t.tick(); // on Color
        c.act(t);
        EXPECT_FALSE(t.isAuto());
        EXPECT_EQ(t.index(), c.index);
        // Once stopped, a tick reports false and moves nothing, which tells the caller that the
        // timer has no more work.
        EXPECT_FALSE(t.tick());
        EXPECT_EQ(t.index(), c.index);
    }
}

TEST_F(Tour, SwitchHidesTheToolAndKeepsTheOrder)
{
    settings.moveModule(0, 2); // a user order: color, assets, clipboard, ...
    // Taken before the tool is hidden, to show that hiding leaves the stored order alone.
    const VarekModuleList order = settings.moduleOrder();
    // The tour counts in its own fixed order, not the user's: index 2 is Assets here although the
    // move above put Clipboard third in the settings.
    tour.pick(2); // Assets
    tour.setEnabled(false);
    EXPECT_FALSE(settings.enabledModules().contains(VarekModule::assets));
    EXPECT_EQ(settings.moduleOrder(), order);
    EXPECT_FALSE(settings.activeModules().contains(VarekModule::assets));
    EXPECT_FALSE(tour.isEnabled());
    EXPECT_DOUBLE_EQ(ToolTourModel::cardOpacity(tour.isEnabled()), 0.55);
    EXPECT_EQ(ToolTourModel::switchHelp(tour.isEnabled()), QStringLiteral("Hidden from the notch"));

    // Written at once: a fresh store on the same defaults sees it, and on again restores the old place.
    SettingsStore relaunched{defaults};
    EXPECT_FALSE(relaunched.enabledModules().contains(VarekModule::assets));
    tour.setEnabled(true);
    // The active list is the user's order without the hidden tools, so with Assets on again it
    // equals the whole order.
    EXPECT_EQ(settings.activeModules(), order);
    EXPECT_EQ(ToolTourModel::switchHelp(tour.isEnabled()), QStringLiteral("Shown in the notch"));
}

TEST_F(Tour, AllToolsCanBeHiddenAndAHiddenToolStartsOff)
{
    // The first pass already stops the automatic advance; picking by index goes on working after
    // that. No tool is held back as the last one, so the enabled list may become empty.
    for (int i = 0; i < 6; ++i) {
        tour.pick(i);
        tour.setEnabled(false);
    }
    EXPECT_TRUE(settings.enabledModules().isEmpty());

    // Leaving the page and coming back: a new tour on the first tool, advancing, the tools still off.
    ToolTourModel again{settings};
    EXPECT_EQ(again.index(), 0);
    EXPECT_TRUE(again.isAuto());
    EXPECT_FALSE(again.isEnabled());
    EXPECT_DOUBLE_EQ(ToolTourModel::cardOpacity(again.isEnabled()), 0.55);
}

namespace {

struct Demo : ::testing::Test {
    FakeClock clock;
    // Declared after the clock so that it is destroyed first, while the clock it points to still
    // exists. The demo takes no clock of its own, so the fake must be in place before a demo is
    // made.
    ScopedClock installed{&clock};
};

} // namespace

TEST_F(Demo, ClosedForSevenTenthsThenOpenForTwoPointSix)
{
    NotchDemo demo(NotchTheme::spectrum);
    struct Mark {
        double at; // seconds since the demo was shown
        bool open;
    };
    // Each full cycle takes 3.3 s: opening at 0.7, closing at 3.3, opening again at 4.0.
    const Mark marks[] = {{0.69, false}, {0.71, true}, {3.29, true}, {3.31, false}, {3.99, false},
                          {4.01, true},  {6.59, true}, {6.61, false}};
    double now = 0;
    for (const Mark& m : marks) {
        // The marks are absolute times but the clock moves by differences: 0.69 first, then 0.02
        // to reach 0.71, then 2.58 to reach 3.29.
        clock.advance(m.at - now);
        now = m.at;
        EXPECT_EQ(demo.isOpen(), m.open) << m.at;
        // Each spring runs while the following wait counts: it has settled before the next change.
        if (m.at == 3.29 || m.at == 3.99) {
            // At 3.29 the opening spring has had 2.59 s, at 3.99 the closing one 0.69 s; both must
            // be within 0.01 of their end by then.
            EXPECT_NEAR(demo.openness(), m.open ? 1.0 : 0.0, 1e-2) << m.at;
        }
    }
}

TEST_F(Demo, SpringsIgnoreTheAnimationStrength)
{
    // The intensity is static and shared with other tests, so its value is kept here and put back
    // at the end.
    const AnimationIntensity saved = Motion::intensity;
    for (AnimationIntensity strength : AnimationIntensity::allCases()) {
        SCOPED_TRACE(strength.rawValue().toStdString());
        Motion::intensity = strength;
        NotchDemo demo(NotchTheme::aurora);
        // Each demo starts its own cycle when it is built: 0.71 s is just past the opening at 0.7,
        // and 2.6 s more gives 3.31, just past the closing at 3.3.
        clock.advance(0.71);
        ASSERT_TRUE(demo.animator().animation().has_value());
        EXPECT_EQ(*demo.animator().animation(), Motion::Animation::spring(0.46, 0.84));
        clock.advance(2.6);
        ASSERT_TRUE(demo.animator().animation().has_value());
        EXPECT_EQ(*demo.animator().animation(), Motion::Animation::spring(0.40, 0.92));
    }
    Motion::intensity = saved;
}

TEST_F(Demo, GoingAwayCancelsTheLoop)
{
    auto demo = std::make_unique<NotchDemo>(NotchTheme::spectrum);
    // The loop keeps a single pending call, the next change, which destroying the demo has to
    // cancel.
    EXPECT_EQ(clock.pendingCount(), 1);
    demo.reset();
    clock.advance(10); // nothing left to run against a destroyed demo
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST(NotchDemoMetrics, ClosedAndOpen)
{
    const auto closed = NotchDemo::metrics(0);
    EXPECT_EQ(closed.size, QSizeF(92, 20));
    EXPECT_EQ(closed.shape, (NotchShape{9, 5}));
    // One sum stands for four opacities: as long as none is negative, it is zero only when all of
    // them are.
    EXPECT_EQ(closed.glow + closed.rim + closed.tiles + closed.seam, 0);
    const auto open = NotchDemo::metrics(1);
    EXPECT_EQ(open.size, QSizeF(208, 86));
    EXPECT_EQ(open.shape, (NotchShape{17, 8}));
    EXPECT_DOUBLE_EQ(open.glow, 1);
    EXPECT_DOUBLE_EQ(open.rim, 0.18);
    EXPECT_DOUBLE_EQ(open.tiles, 1);
    EXPECT_DOUBLE_EQ(open.seam, 1);
    // A spring's overshoot grows the notch a little but never pushes an opacity past full.
    const auto over = NotchDemo::metrics(1.05);
    EXPECT_GT(over.size.width(), 208);
    EXPECT_DOUBLE_EQ(over.glow, 1);
}
