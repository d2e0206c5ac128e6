/*
 * Opens, closes and reopens the settings window through its controller, and checks the section it
 * shows and that it holds one foreground session while open and none once closed. The controller
 * fetches its services through a callback into the fixture, so the fixture is declared first and
 * outlives it. After a close the tests drain the event loop before they expect window() to be
 * null.
 */
#include "FakePlatform.h"
#include "support/TestSupport.h"
#include "MemoryDefaults.h"
#include "Platform/Facility.h"
#include "Services/ForegroundSession.h"
#include "Services/SettingsStore.h"
#include "Settings/SettingsView.h"
#include "Settings/SettingsWindowController.h"
#include "SettingsFixture.h"

#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(SettingsWindowController, BuildsOnceAndRaisesAfterwards)
{
    SettingsFixture fx;
    SettingsWindowController controller([&fx] { return fx.services(); });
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
    // Checked before the events are drained: the session has to end with the close itself, not
    // later when window() turns null.
    EXPECT_EQ(ForegroundSession::depth(), 0);
    EXPECT_EQ(fx.app.policy, Application::Policy::Accessory);
    EXPECT_EQ(fx.app.terminations, 0); // closing never quits
    drainEvents();
    EXPECT_EQ(controller.window(), nullptr);
    controller.show(SettingsSection::privacy); // a new window starts on the section asked for
    EXPECT_EQ(controller.section(), SettingsSection::privacy);
    controller.window()->close();
    drainEvents();
}

TEST(SettingsWindowController, EscapeAndControlWCloseTheWindow)
{
    SettingsFixture fx;
    SettingsWindowController controller([&fx] { return fx.services(); });
    // One controller serves both passes, so the second also shows that the window opens again
    // after Escape closed it.
    for (QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        controller.show(SettingsSection::general);
        QApplication::setActiveWindow(controller.window());
        // With no focused widget the key goes to the window itself, since keyClick() needs a
        // widget to send to.
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : controller.window();
        QTest::keyClick(focused, keys.key(), keys.keyboardModifiers());
        drainEvents();
        EXPECT_EQ(controller.window(), nullptr) << QKeySequence(keys).toString().toStdString();
        EXPECT_EQ(ForegroundSession::depth(), 0);
    }
}
