/*
 * Provides the settings window's services over fakes, ready for a test to edit. A test may pass
 * stored values, clipboard entries and the desktop's scheme; the store, update, shortcut and
 * scheme services are then built over them, and view() opens a section on the result. Members are
 * built in declaration order, which the references between them depend on.
 */
#pragma once

#include "Core/EffectiveScheme.h"
#include "FakeAppearance.h"
#include "FakeClock.h"
#include "FakeHotKeys.h"
#include "FakeNetwork.h"
#include "FakePlatform.h"
#include "FakeWorkspace.h"
#include "MemoryDefaults.h"
#include "Modules/ModuleDescriptor.h"
#include "Platform/Facility.h"
#include "Services/ForegroundSession.h"
#include "Services/SettingsStore.h"
#include "Services/ShortcutService.h"
#include "Services/UpdateService.h"
#include "Settings/SettingsServices.h"
#include "Settings/SettingsView.h"
#include "support/FakeClipboardHistory.h"

#include <memory>

// Every service the settings window edits, on fakes, with the desktop facilities it reaches installed.
struct SettingsFixture {
    explicit SettingsFixture(QMap<QString, QVariant> stored = {}, const QList<ClipItem>& items = {},
                             ColorScheme desktop = ColorScheme::light)
        : defaults(std::move(stored)), appearance(desktop)
    {
        // The session state is shared by the process, so what an earlier test left is reset before
        // the history is built.
        ForegroundSession::resetForTesting();
        history = std::make_unique<FakeClipboardHistory>(settings, items);
    }

    SettingsServices services() { return {settings, shortcuts, updates, *history->service, scheme}; }
    // The view comes sized but not shown, and holds references to the services here, so it must be
    // destroyed before the fixture.
    std::unique_ptr<SettingsView> view(SettingsSection section)
    {
        auto v = std::make_unique<SettingsView>(services(), section);
        v->resize(620, 452);
        return v;
    }

    FakeApplication app;
    FakeLoginItem loginItem;
    FakeWorkspace workspace;
    FakeAlerts alerts;
    FakeHotKeys hotKeys;
    Platform::ScopedInstall<Application> installApp{&app};
    Platform::ScopedInstall<LoginItem> installLogin{&loginItem};
    Platform::ScopedInstall<Workspace> installWorkspace{&workspace};
    Platform::ScopedInstall<Alerts> installAlerts{&alerts};
    Platform::ScopedInstall<HotKeys> installHotKeys{&hotKeys};
    MemoryDefaults defaults;
    FakeAppearance appearance;
    FakeClock clock;
    FakeNetwork network;
    // Null until the update service below exists. The store is built first, and its callback does
    // nothing while this is null.
    UpdateService* updatesPtr = nullptr;
    SettingsStore settings{defaults, [this](bool on) {
                               if (!updatesPtr)
                                   return;
                               if (on)
                                   updatesPtr->startBackgroundChecks();
                               else
                                   updatesPtr->stopBackgroundChecks();
                           }};
    UpdateService updates{settings, clock, network, QStringLiteral("1.0"), QUrl(QStringLiteral("https://updates.example.org"))};
    // An initialiser used for its side effect: the comma expression sets the pointer once
    // `updates` has been built, and the flag itself is just true.
    bool linked = (updatesPtr = &updates, true);
    ShortcutService shortcuts{defaults, hotKeys, [] { return nullptr; }, ModuleDescriptor::hotKeyDefaults()};
    EffectiveScheme scheme{settings, appearance};
    std::unique_ptr<FakeClipboardHistory> history;
};
