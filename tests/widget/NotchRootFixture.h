/*
 * Builds a complete root view on fakes and gathers what it asks of the outside world in one list
 * of strings. Panel requests, menu actions and delivered drops share that list, so a test can
 * check their order as well as their content. The view itself is made on the first request, which
 * lets a test prepare settings and view model beforehand. Services and callbacks point back into
 * the environment, so it has to stay where it was built.
 */
#pragma once

// The root view over a view model on fakes: private preferences, the fake clock (not installed, so
// every animation ends at once), the desktop's scheme, an update service and a recording panel.

#include "FakeAppearance.h"
#include "FakeClock.h"
#include "FakeNetwork.h"
#include "FakePlatform.h"
#include "FakeScreens.h"
#include "MemoryDefaults.h"
#include "FakeColorSampler.h"
#include "FakePasteboard.h"
#include "Modules/Color/ColorService.h"
#include "Modules/ModuleContext.h"
#include "Notch/NotchRootView.h"
#include "Notch/NotchViewModel.h"
#include "RecordingPanel.h"
#include "Services/SettingsStore.h"
#include "Services/UpdateService.h"
#include "support/FakeShelf.h"
#include "support/TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// Kept apart from the test class so that a table test can build a new one for each row.
struct NotchRootEnv {
    NotchRootEnv()
        : settings(defaults),
          screens({FakeScreens::plain(1, QRect(0, 0, 1920, 1080))}),
          viewModel(settings, clock, screens, haptics),
          updates(settings, clock, network, QStringLiteral("1.0"), QUrl(QStringLiteral("https://updates.invalid"))),
          panel(log)
    {
        panel.expanded = false;
        // These two log how many URLs arrived, so a drop of two files on assets reads "assets 2".
        hooks[VarekModule::assets] = [this](const QList<QUrl>& urls) { log.append(QStringLiteral("assets %1").arg(urls.size())); };
        hooks[VarekModule::projects] = [this](const QList<QUrl>& urls) { log.append(QStringLiteral("projects %1").arg(urls.size())); };
        // The inspectors get the first URL only: every name received is logged.
        hooks[VarekModule::imageInfo] = [this](const QList<QUrl>& urls) { log.append(QStringLiteral("imageInfo ") + names(urls)); };
        hooks[VarekModule::audioInfo] = [this](const QList<QUrl>& urls) { log.append(QStringLiteral("audioInfo ") + names(urls)); };
    }

    static QString names(const QList<QUrl>& urls)
    {
        QStringList out;
        for (const QUrl& u : urls)
            out.append(u.fileName());
        return out.join(QLatin1Char(' '));
    }

    // Hands out pointers to members and callbacks that capture this; none of them may be used
    // after the environment is gone.
    NotchRootView::Services services()
    {
        NotchRootView::Services s;
        s.settings = &settings;
        s.updates = &updates;
        s.appearance = &appearance;
        s.panel = &panel;
        s.dropReceivers = &hooks;
        s.modules = &modules;
        s.showSettings = [this](SettingsSection section) { log.append(QStringLiteral("settings ") + section.rawValue()); };
        s.showOnboarding = [this] { log.append(QStringLiteral("onboarding")); };
        s.quit = [this] { log.append(QStringLiteral("quit")); };
        return s;
    }

    // The root view filling a 900 × 700 window, as the panel gives it.
    NotchRootView& root()
    {
        // Built once and then reused. State set before the first call is what the view starts
        // from; later changes have to reach it through signals.
        if (!root_) {
            root_ = std::make_unique<NotchRootView>(viewModel, services());
            root_->resize(900, 700);
            root_->show();
            // Runs what building and showing the view has posted, so the caller does not meet it
            // halfway.
            drainEvents();
        }
        return *root_;
    }

    MemoryDefaults defaults;
    SettingsStore settings;
    FakeClock clock;
    FakeScreens screens;
    FakeHaptics haptics;
    FakeAppearance appearance{ColorScheme::dark};
    NotchViewModel viewModel;
    FakeNetwork network;
    UpdateService updates;
    // Declared ahead of the panel, which is constructed with it.
    QStringList log;
    RecordingPanel panel;
    NotchDropDelegate::Receivers hooks;
    MemoryDefaults colorDefaults;
    FakeColorSampler sampler;
    ColorService colors{colorDefaults, sampler, [this] { return &panel; }};
    FakePasteboard pasteboard;
    FakeShelf shelf{settings};
    // Built in place by a lambda that runs during construction. It has to follow the shelf,
    // colours, pasteboard and clock, because it registers their addresses.
    ModuleContext modules = [this] {
        ModuleContext m(settings, haptics);
        shelf.provideTo(m);
        m.provide(&colors);
        // The type is spelled out to register the fake as its interface; deduction would pick the
        // fake's own type.
        m.provide<Pasteboard>(&pasteboard);
        m.provide<Clock>(&clock);
        return m;
    }();

private:
    // Last member, so it is destroyed first, while the services it points to still exist.
    std::unique_ptr<NotchRootView> root_;
};

class NotchRootFixture : public ::testing::Test, public NotchRootEnv {};
