#include "App/AppDelegate.h"

#include "Platform/LogCategories.h"
#include "Services/SettingsStore.h"

AppDelegate::AppDelegate(Steps steps, QObject* parent) : QObject(parent), steps_(std::move(steps)) {}

void AppDelegate::call(const std::function<void()>& step)
{
    if (step)
        step();
}

void AppDelegate::applicationDidFinishLaunching()
{
    // Each step completes before the next; none waits for the user, a timer or the network.
    SettingsStore& settings = steps_.settings();
    call(steps_.startPanel);
    call(steps_.startShortcuts);
    call(steps_.startModules);
    if (!settings.hasCompletedOnboarding())
        call(steps_.showOnboarding);
    call(steps_.startUpdateChecks);
    // Whoever waits for the program (a script, a test) waits for this line.
    qCInfo(lcApp, "ready");
}

void AppDelegate::applicationWillTerminate()
{
    call(steps_.quitModules);
    // The emptied history and every other pending write are on disk before the process ends.
    call(steps_.flushWrites);
}
