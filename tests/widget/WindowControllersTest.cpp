#include "Core/EffectiveScheme.h"
#include "Core/WindowPlaceholder.h"
#include "FakePlatform.h"
#include "support/TestSupport.h"
#include "MemoryDefaults.h"
#include "Onboarding/OnboardingWindowController.h"
#include "Platform/Facility.h"
#include "Services/ForegroundSession.h"
#include "Services/SettingsStore.h"
#include "Settings/SettingsView.h"
#include "Settings/SettingsWindowController.h"
#include "SettingsFixture.h"
#include "support/WidgetRender.h"

#include <QImage>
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

// Until their content lands, both windows show a title and a line in the window's scheme: ink on a
// ground that follows dark and light, never a blank rectangle.
void expectPlaceholder(QWidget* window, const QString& title)
{
    ASSERT_NE(window, nullptr);
    auto* placeholder = window->findChild<WindowPlaceholder*>();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->title(), title);
    EXPECT_FALSE(placeholder->line().isEmpty());
    EXPECT_EQ(placeholder->size(), window->size());
    QRgb grounds[2];
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        EffectiveScheme::setOverride(window, scheme);
        const QImage shot = window->grab().toImage();
        saveArtifact("window", window->objectName() + (scheme == ColorScheme::dark ? "-dark" : "-light"), shot);
        const QRgb ground = shot.pixel(3, 3);
        grounds[scheme == ColorScheme::dark] = ground;
        int ink = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                ink += qAbs(qGray(shot.pixel(x, y)) - qGray(ground)) > 60;
        EXPECT_GT(ink, 100) << "no readable text";
        EXPECT_EQ(qGray(ground) < 128, scheme == ColorScheme::dark);
    }
    EXPECT_NE(grounds[0], grounds[1]);
    EffectiveScheme::setOverride(window, std::nullopt);
}

} // namespace

TEST(OnboardingWindowController, ClosingRecordsCompletionButQuittingDoesNot)
{
    Fixture fx;
    OnboardingWindowController controller(fx.settings);
    controller.show();
    ASSERT_NE(controller.window(), nullptr);
    EXPECT_EQ(controller.window()->size(), QSize(600, 560));
    expectPlaceholder(controller.window(), "Welcome to Quillbay");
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
    SettingsFixture fx;
    auto& controller = SettingsWindowController::shared();
    controller.setServicesProvider([&fx] { return fx.services(); });
    controller.show(SettingsSection::about);
    ASSERT_NE(controller.window(), nullptr);
    EXPECT_EQ(controller.window()->size(), QSize(620, 452));
    EXPECT_EQ(controller.window()->windowTitle(), QStringLiteral("Quillbay Settings"));
    EXPECT_EQ(controller.section(), SettingsSection::about);
    ASSERT_NE(controller.view(), nullptr);
    EXPECT_EQ(controller.view()->page()->objectName(), QStringLiteral("about"));
    QWidget* first = controller.window();
    controller.show(SettingsSection::general); // already open: the same window, section unchanged
    EXPECT_EQ(controller.window(), first);
    EXPECT_EQ(controller.section(), SettingsSection::about);
    EXPECT_EQ(ForegroundSession::depth(), 1);
    controller.window()->close();
    EXPECT_EQ(ForegroundSession::depth(), 0);
    EXPECT_EQ(fx.app.policy, Application::Policy::Accessory);
    EXPECT_EQ(fx.app.terminations, 0); // closing never quits
    drainEvents();
    EXPECT_EQ(controller.window(), nullptr);
    controller.show(SettingsSection::privacy); // a new window starts on the section asked for
    EXPECT_EQ(controller.section(), SettingsSection::privacy);
    controller.window()->close();
    drainEvents();
    controller.setServicesProvider({});
}
