#pragma once

#include "Settings/SettingsSection.h"
#include "Services/PanelControl.h"
#include "Settings/SettingsServices.h"

#include <QObject>
#include <QPointer>

#include <functional>

class SettingsView;
class WindowHost;

// The one way to open the settings window. The window begins a foreground session while it is open.
class SettingsWindowController final : public QObject {
    Q_OBJECT

public:
    static constexpr int kWidth = 620;
    static constexpr int kHeight = 452;

    using ServicesProvider = std::function<SettingsServices()>;

    // `services`: what a newly built window edits. `panel`: the panel that collapses when the window
    // opens, if any.
    explicit SettingsWindowController(ServicesProvider services, PanelProvider panel = {},
                                      QObject* parent = nullptr);
    // The program's one instance (the composition root's).
    static SettingsWindowController& shared();

    // Collapses the panel, brings the program forward, then raises the open window (its section
    // unchanged) or builds it on `section`.
    void show(SettingsSection section);

    QWidget* window() const;
    SettingsView* view() const;
    // The section the open window shows (the one it was built on, until the user picks another).
    SettingsSection section() const;

private:
    QPointer<WindowHost> window_;
    QPointer<SettingsView> view_;
    SettingsSection section_ = SettingsSection::general;
    ServicesProvider services_;
    PanelProvider panel_;
};
