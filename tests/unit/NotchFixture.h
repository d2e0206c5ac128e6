/*
 * Gives GoogleTest tests a NotchController wired to fakes, with helpers that start it and reach
 * its view model and panel. The controller is built on first use, so a test can change screens or
 * settings beforehand. Time moves through the fake clock, which a test advances itself. Rectangles
 * and sizes get readable text in failure messages.
 */
#pragma once

#include "FakeActiveApplication.h"
#include "FakeClock.h"
#include "FakeDragPasteboard.h"
#include "FakeGlobalMonitors.h"
#include "FakePanelWindow.h"
#include "FakePlatform.h"
#include "FakeScreens.h"
#include "MemoryDefaults.h"
#include "Notch/NotchController.h"
#include "Notch/NotchPanel.h"
#include "Services/SettingsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads stay in the global
// namespace beside the Qt types.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << " " << r.width() << "x" << r.height() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }
inline void PrintTo(const QSizeF& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }

// A controller on fakes: one 1920 × 1080 display without a top panel, the pointer on it.
class NotchFixture : public ::testing::Test {
protected:
    static constexpr QRect kLeft{0, 0, 1920, 1080};
    static constexpr QRect kRight{1920, 0, 1512, 982};

    NotchFixture() : settings(defaults), screens({FakeScreens::plain(1, kLeft)})
    {
        screens.pointer = QPoint(100, 500);
    }

    NotchController& controller()
    {
        if (!controller_) {
            controller_ = std::make_unique<NotchController>(NotchEnvironment{
                settings, clock, screens, monitors, drag, active, application, haptics, panelWindow});
        }
        return *controller_;
    }
    NotchController& started()
    {
        // A second call reuses the same controller and runs start() on it again.
        controller().start();
        clock.runDue();
        return *controller_;
    }
    NotchViewModel& vm() { return controller().viewModel(); }
    NotchPanel& panel() { return *controller().panel(); }
    QRect frame() { return panel().geometry(); }
    // Runs the next-turn work (the geometry observation) without moving time.
    void turn() { clock.runDue(); }
    void makePanelKey() { panelWindow.keyWindow = panel().windowHandle(); }

    MemoryDefaults defaults;
    SettingsStore settings;
    FakeClock clock;
    FakeScreens screens;
    FakeGlobalMonitors monitors;
    FakeDragPasteboard drag;
    FakeActiveApplication active;
    FakeApplication application;
    FakeHaptics haptics;
    FakePanelWindow panelWindow;

private:
    // Declared last so it is destroyed first: the controller works on the fakes above, which have
    // to outlive it.
    std::unique_ptr<NotchController> controller_;
};
