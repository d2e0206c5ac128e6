#pragma once

#include <memory>

// The one place that chooses the real backend of every facility and installs it for the process.
class PlatformSetup {
public:
    // The program needs an X11 display (native, or XWayland).
    static bool available();
    // Before the GUI application exists: false when it would run on X11 and no X server answers
    // (Qt would abort with its own text instead of the program's message).
    static bool displayReachable();

    PlatformSetup();
    ~PlatformSetup();

    // Waits for every write and every job on the worker pool (at quit, before the services go).
    void finishWork();

private:
    struct Backends;
    std::unique_ptr<Backends> backends_;
};
