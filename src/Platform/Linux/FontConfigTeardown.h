#pragma once

// Declared right after the application object, so that it goes just before it. Qt's font database,
// going away with the application, asks fontconfig for its configuration in order to free it; when no
// text was ever drawn (a quit from the closed notch) that first reads every configuration file and
// font cache, seconds on a cold disk. A fontconfig that was never loaded is handed an empty
// configuration to free instead; one that was loaded is left alone.
class FontConfigTeardown {
public:
    FontConfigTeardown() = default;
    ~FontConfigTeardown();
    FontConfigTeardown(const FontConfigTeardown&) = delete;
    FontConfigTeardown& operator=(const FontConfigTeardown&) = delete;

    // Whether fontconfig has loaded its configuration in this process: its caches are mapped then.
    static bool loaded();
};
