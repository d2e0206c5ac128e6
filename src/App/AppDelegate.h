#pragma once

#include <QObject>

// Brings the program's services up in a fixed order once the event loop runs, and cleans up at quit.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    // The entry point's body: the application object, the platform backends, the single-instance
    // guard, the signal handlers, the delegate, then the event loop. Returns the exit status.
    static int runApplication(int argc, char** argv);

    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
};
