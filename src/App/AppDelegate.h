#pragma once

#include <QObject>

#include <functional>

class SettingsStore;

// Brings the program's services up in a fixed order once the event loop runs, and cleans up at quit.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    // The services the start-up order and the quit touch. PlatformSetup::liveSteps() wires the
    // program's; tests pass recorders.
    struct Steps {
        std::function<SettingsStore&()> settings;
        std::function<void()> startPanel;
        std::function<void()> startShortcuts;
        // Every tool's start step, in tool order (the clipboard history when it is switched on).
        std::function<void()> startModules;
        std::function<void()> showOnboarding;
        std::function<void()> startUpdateChecks;
        // Every tool's quit step (the clipboard drops its unpinned history when asked to).
        std::function<void()> quitModules;
        // Waits for every pending file write.
        std::function<void()> flushWrites;
    };

    explicit AppDelegate(Steps steps, QObject* parent = nullptr);

    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }

private:
    static void call(const std::function<void()>& step);
    Steps steps_;
};
