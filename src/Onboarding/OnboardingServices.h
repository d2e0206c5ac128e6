#pragma once

class EffectiveScheme;
class SettingsStore;
class ShortcutService;

// The shared services the tour reads and edits; it holds them, never copies of their state.
struct OnboardingServices {
    SettingsStore& settings;
    ShortcutService& shortcuts;
    // The scheme the window draws in (the appearance setting, or the desktop's).
    EffectiveScheme& scheme;

    static OnboardingServices shared();
};
