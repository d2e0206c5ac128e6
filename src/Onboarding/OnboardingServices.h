#pragma once

#include "Services/PanelControl.h"

class EffectiveScheme;
class SettingsStore;
class ShortcutService;

// The shared services the tour reads and edits; it holds them, never copies of their state.
struct OnboardingServices {
    SettingsStore& settings;
    ShortcutService& shortcuts;
    // The scheme the window draws in (the appearance setting, or the desktop's).
    EffectiveScheme& scheme;
    // The panel the end of the tour opens on the tool selector; none in some tests.
    PanelProvider panel = {};
};
