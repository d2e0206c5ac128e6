#pragma once

#include "Settings/SettingsSection.h"

#include <QObject>
#include <QPointer>

class WindowHost;

// The one way to open the settings window. The window begins a foreground session while it is open.
class SettingsWindowController final : public QObject {
    Q_OBJECT

public:
    static constexpr int kWidth = 620;
    static constexpr int kHeight = 452;

    static SettingsWindowController& shared();

    // Collapses the panel, brings the program forward, then raises the open window (its section
    // unchanged) or builds it on `section`.
    void show(SettingsSection section);

    QWidget* window() const;
    SettingsSection section() const { return section_; }

private:
    QPointer<WindowHost> window_;
    SettingsSection section_ = SettingsSection::general;
};
