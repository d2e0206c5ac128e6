#include "App/AppDelegate.h"

#include "App/PlatformSetup.h"
#include "App/SingleInstance.h"
#include "App/TerminationSignals.h"
#include "Core/Brand.h"
#include "Onboarding/OnboardingWindowController.h"
#include "Platform/Application.h"
#include "Platform/Background.h"
#include "Services/SettingsStore.h"
#include "Services/UpdateService.h"

#include <QApplication>

AppDelegate::AppDelegate(Steps steps, QObject* parent) : QObject(parent), steps_(std::move(steps)) {}

void AppDelegate::call(const std::function<void()>& step)
{
    if (step)
        step();
}

AppDelegate::Steps AppDelegate::liveSteps()
{
    Steps s;
    s.settings = [] () -> SettingsStore& { return SettingsStore::shared(); };
    s.showOnboarding = [] { OnboardingWindowController::shared().show(); };
    s.startUpdateChecks = [] { UpdateService::shared().startBackgroundChecks(); };
    s.flushWrites = [] { Background::shared().flushAll(); };
    PlatformSetup::wireSteps(s);
    return s;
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
}

void AppDelegate::applicationWillTerminate()
{
    call(steps_.quitModules);
    // The emptied history and every other pending write are on disk before the process ends.
    call(steps_.flushWrites);
}

int AppDelegate::runApplication(int argc, char** argv)
{
    // On a Wayland session the program runs through XWayland: its global behaviour needs X11.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillbay"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLBAY_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quillbay"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(Brand::applicationIcon());

    // Two instances would write the same files: the second one leaves at once.
    SingleInstance instance;
    if (!instance.acquire())
        return 0;

    if (!PlatformSetup::available()) {
        qWarning("Quillbay needs an X11 display.");
        return 1;
    }
    PlatformSetup platform;
    TerminationSignals signals([] { Application::shared().terminate(); });

    AppDelegate delegate(liveSteps());
    QMetaObject::invokeMethod(&delegate, &AppDelegate::applicationDidFinishLaunching, Qt::QueuedConnection);
    const int rc = QApplication::exec();
    delegate.applicationWillTerminate();
    return rc;
}
