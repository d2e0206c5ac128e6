#include "FakePlatform.h"
#include "MemoryDefaults.h"
#include "Onboarding/OnboardingWindowController.h"
#include "Platform/Facility.h"
#include "Services/ForegroundSession.h"
#include "Services/SettingsStore.h"
#include "Settings/SettingsWindowController.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct Fixture {
    Fixture() { ForegroundSession::resetForTesting(); }
    FakeApplication app;
    Platform::ScopedInstall<Application> a{&app};
    MemoryDefaults defaults;
    SettingsStore settings{defaults};
};

} // namespace

TEST(OnboardingWindowController, ClosingRecordsCompletionButQuittingDoesNot)
{
    Fixture fx;
    OnboardingWindowController controller(fx.settings);
    controller.show();
    ASSERT_NE(controller.window(), nullptr);
    EXPECT_EQ(controller.window()->size(), QSize(600, 560));
    EXPECT_EQ(ForegroundSession::depth(), 1);
    controller.show(); // raises the open window, no second session
    EXPECT_EQ(ForegroundSession::depth(), 1);

    controller.window()->close();
    EXPECT_EQ(controller.window(), nullptr);
    EXPECT_TRUE(fx.settings.hasCompletedOnboarding());
    EXPECT_EQ(ForegroundSession::depth(), 0);
    EXPECT_EQ(fx.app.policy, Application::Policy::Accessory);

    Fixture quitting;
    OnboardingWindowController second(quitting.settings);
    second.show();
    quitting.app.terminate();
    second.window()->close();
    EXPECT_FALSE(quitting.settings.hasCompletedOnboarding());
}

TEST(SettingsWindowController, BuildsOnceAndRaisesAfterwards)
{
    Fixture fx;
    auto& controller = SettingsWindowController::shared();
    controller.show(SettingsSection::about);
    ASSERT_NE(controller.window(), nullptr);
    EXPECT_EQ(controller.window()->size(), QSize(620, 452));
    EXPECT_EQ(controller.section(), SettingsSection::about);
    controller.show(SettingsSection::general); // already open: section unchanged
    EXPECT_EQ(controller.section(), SettingsSection::about);
    EXPECT_EQ(ForegroundSession::depth(), 1);
    controller.window()->close();
    EXPECT_EQ(ForegroundSession::depth(), 0);
}
