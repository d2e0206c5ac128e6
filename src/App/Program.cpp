#include "App/Program.h"

#include "App/AppDelegate.h"
#include "App/PlatformSetup.h"
#include "App/ProgramServices.h"
#include "App/SingleInstance.h"
#include "App/TerminationSignals.h"
#include "App/WindowIcon.h"
#include "Core/Brand.h"
#include "Core/FocusRing.h"
#include "Core/KitAccessibility.h"
#include "Core/SchemePalette.h"
#include "Modules/ModuleAccessibility.h"
#include "Notch/NotchController.h"
#include "Settings/SettingsAccessibility.h"
#include "Platform/Linux/FontConfigTeardown.h"
#include "Platform/Application.h"

#include <QApplication>

int runProgram(int argc, char** argv)
{
    // On a Wayland session the program runs through XWayland: its global behaviour needs X11.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (!PlatformSetup::displayReachable()) {
        qWarning("Quillbay needs an X11 display.");
        return 1;
    }

    QApplication app(argc, argv);
    const FontConfigTeardown fonts;
    QApplication::setApplicationName(QStringLiteral("Quillbay"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLBAY_VERSION));
    QApplication::setDesktopFileName(Brand::desktopFileName());
    QApplication::setQuitOnLastWindowClosed(false);
    // Screen readers see the painted controls through these; the later factory is asked first.
    KitAccessibility::install();
    ModuleAccessibility::install();
    SettingsAccessibility::install();
    // Every menu draws in the program's scheme, like the settings window's controls.
    SchemePalette::installForMenus();
    FocusRing::useStandardStyle();

    // Two instances would write the same files: a second start opens the running one's panel, as a
    // click on the notch would, and leaves.
    SingleInstance instance;
    if (!instance.acquire()) {
        instance.askHolderToOpen();
        return 0;
    }

    if (!PlatformSetup::available()) {
        qWarning("Quillbay needs an X11 display.");
        return 1;
    }
    PlatformSetup platform;
    WindowIconOnFirstWindow windowIcon;
    TerminationSignals signals([] { Application::shared().terminate(); });

    ProgramServices services(platform.media());
    instance.listen([&services] { services.panel().present(std::nullopt, true, false); });

    AppDelegate delegate(services.steps());
    QMetaObject::invokeMethod(&delegate, &AppDelegate::applicationDidFinishLaunching, Qt::QueuedConnection);
    const int rc = QApplication::exec();
    delegate.applicationWillTerminate();
    // Work still running on the pool may use the services: it ends before they do.
    platform.finishWork();
    return rc;
}
