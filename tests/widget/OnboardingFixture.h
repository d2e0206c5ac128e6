/*
 * Gives onboarding tests their settings, shortcuts and colour scheme on top of fakes. The fakes
 * come first, then the guards that install them, then the services that use them, and destruction
 * runs in reverse, so keep that order.
 */
#pragma once

#include "Core/EffectiveScheme.h"
#include "RecordingPanel.h"
#include "FakeAppearance.h"
#include "FakeClock.h"
#include "FakeHotKeys.h"
#include "FakePanelWindow.h"
#include "FakePlatform.h"
#include "MemoryDefaults.h"
#include "Modules/ModuleDescriptor.h"
#include "Onboarding/OnboardingServices.h"
#include "Platform/Facility.h"
#include "Services/ForegroundSession.h"
#include "Services/PanelControl.h"
#include "Services/SettingsStore.h"
#include "Services/ShortcutService.h"

// Everything the tour reads and edits, on fakes, with the desktop facilities and a counting panel.
struct OnboardingFixture {
    explicit OnboardingFixture(QMap<QString, QVariant> stored = {}, ColorScheme desktop = ColorScheme::light)
        : defaults(std::move(stored)), appearance(desktop)
    {
        // The session depth outlives a fixture, so it is reset here for a test to start from zero
        // whatever ran before.
        ForegroundSession::resetForTesting();
    }

    // The panel callback captures this fixture, so the fixture must stay in place and outlive
    // whatever takes the services.
    OnboardingServices services() { return {settings, shortcuts, scheme, [this] { return &panel; }}; }

    FakeApplication app;
    FakeHotKeys hotKeys;
    FakePanelWindow panelWindow;
    FakeClock clock;
    Platform::ScopedInstall<Application> installApp{&app};
    Platform::ScopedInstall<HotKeys> installHotKeys{&hotKeys};
    Platform::ScopedInstall<PanelWindow> installPanelWindow{&panelWindow};
    ScopedClock installClock{&clock};
    MemoryDefaults defaults;
    FakeAppearance appearance;
    SettingsStore settings{defaults};
    ShortcutService shortcuts{defaults, hotKeys, [] { return nullptr; }, ModuleDescriptor::hotKeyDefaults()};
    EffectiveScheme scheme{settings, appearance};
    RecordingPanel panel;
};
