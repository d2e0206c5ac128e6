#pragma once

class ClipboardService;
class EffectiveScheme;
class SettingsStore;
class ShortcutService;
class UpdateService;

// The shared services the settings window edits. The window holds them, never copies of their state;
// desktop facilities (login item, workspace, alerts, application) are reached through Platform/.
struct SettingsServices {
    SettingsStore& settings;
    ShortcutService& shortcuts;
    UpdateService& updates;
    ClipboardService& clipboard;
    // The scheme the window draws in (the appearance setting, or the desktop's).
    EffectiveScheme& scheme;
};
