#pragma once

#include <QString>

#include <memory>

class MediaLibrary;
class MediaModule;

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

    // The media libraries, opened when first needed; their preview output is the AudioOutput backend.
    MediaModule& media();
    // The media module's file, among the program's private files (beside the thumbnail program).
    static QString mediaModulePath();
    // Opens the module at `path` and returns its library; none, with a warning, when it cannot be.
    static MediaLibrary* openMediaModule(const QString& path);

    // Waits for every write and every job on the worker pool (at quit, before the services go).
    void finishWork();

private:
    struct Backends;
    std::unique_ptr<Backends> backends_;
};
