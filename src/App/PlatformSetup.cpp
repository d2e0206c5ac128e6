/*
 * Owns the desktop backends in one heap struct, points the facility slots at them and empties
 * those slots before the struct is destroyed. displayReachable() probes with a throwaway
 * connection ahead of QApplication; available() is asked after it and must be true before the
 * constructor dereferences the shared connection. openMediaModule() loads a shared library when
 * the MediaModule backend asks for it.
 */
#include "App/PlatformSetup.h"

#include "Media/MediaLibrary.h"
#include "Media/MediaModule.h"
#include "Platform/Background.h"
#include "Platform/Facility.h"
#include "Platform/Linux/DesktopFeedback.h"
#include "Platform/Linux/DesktopWorkspace.h"
#include "Platform/Linux/JsonFileDefaults.h"
#include "Platform/Linux/LinuxApplication.h"
#include "Platform/Linux/PortalAppearance.h"
#include "Platform/Linux/QtAlerts.h"
#include "Platform/Linux/QtClock.h"
#include "Platform/Linux/QtFileDialogs.h"
#include "Platform/Linux/QtNetwork.h"
#include "Platform/Linux/ThreadPoolBackground.h"
#include "Platform/Linux/XdgLoginItem.h"
#include "Platform/LogCategories.h"
#include "Platform/PrivateFiles.h"
#include "Platform/X11/X11ColorSampler.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11Focus.h"
#include "Platform/X11/X11HotKeys.h"
#include "Platform/X11/X11PanelBackends.h"
#include "Platform/X11/X11Pasteboard.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

// Members are built from top to bottom and destroyed in reverse, so a backend stands below the
// ones it is given: background before media and pasteboard, clock before network, focus before
// panel.
struct PlatformSetup::Backends {
    explicit Backends(X11Connection& x11) : focus(x11), hotKeys(&x11), colorSampler(&x11), panel(x11, focus) {}

    QtClock clock;
    ThreadPoolBackground background;
    JsonFileDefaults defaults{JsonFileDefaults::defaultPath()};
    LinuxApplication application;
    // applicationFilePath() needs an existing application object, so this struct cannot be built
    // ahead of QApplication.
    XdgLoginItem loginItem{QCoreApplication::applicationFilePath(), XdgLoginItem::defaultPath()};
    QtFileDialogs fileDialogs;
    NoHaptics haptics;
    QtBeep beep;
    MediaModule media{[] { return PlatformSetup::openMediaModule(PlatformSetup::mediaModulePath()); }, background};
    QtNetwork network{clock};
    X11Focus focus;
    X11HotKeys hotKeys;
    X11Pasteboard pasteboard{background};
    PortalAppearance appearance;
    X11ColorSampler colorSampler;
    DesktopWorkspace workspace;
    QtAlerts alerts;
    // Screens, pointer and drag watching, the active window and the panel window's shapes.
    X11PanelBackends panel;
    // Every slot filled here, emptied again before the backends go.
    Platform::Installs installs;
};

bool PlatformSetup::displayReachable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true; // another platform plugin: Qt answers for it, and available() refuses it later
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect() returns an object even on failure, so the error code tells whether a server
    // answered, and a failed connection still has to be released.
    const bool ok = c && xcb_connection_has_error(c) == 0;
    if (c)
        xcb_disconnect(c);
    return ok;
}

bool PlatformSetup::available()
{
    return X11Connection::shared() != nullptr;
}

PlatformSetup::PlatformSetup() : backends_(std::make_unique<Backends>(*X11Connection::shared()))
{
    Backends& b = *backends_;
    Platform::Installs& slots = b.installs;
    slots.add<Clock>(&b.clock);
    slots.add<Background>(&b.background);
    slots.add<Defaults>(&b.defaults);
    slots.add<Application>(&b.application);
    slots.add<LoginItem>(&b.loginItem);
    slots.add<FileDialogs>(&b.fileDialogs);
    slots.add<Haptics>(&b.haptics);
    slots.add<Beep>(&b.beep);
    slots.add<AudioOutput>(&b.media.output());
    slots.add<Network>(&b.network);
    slots.add<HotKeys>(&b.hotKeys);
    slots.add<Pasteboard>(&b.pasteboard);
    slots.add<Appearance>(&b.appearance);
    slots.add<ColorSampler>(&b.colorSampler);
    slots.add<Workspace>(&b.workspace);
    slots.add<Alerts>(&b.alerts);
    // The panel backends are installed by their own call, not through `slots`, so the destructor
    // has to uninstall them separately.
    b.panel.install();
    b.application.setFocusReturner([focus = &b.focus] { focus->giveBack(); });
}

PlatformSetup::~PlatformSetup()
{
    // Jobs on the pool may still reach facilities through the slots, so they end first.
    // runProgram() has already waited once; this wait also covers work queued while its services
    // were destroyed.
    finishWork();
    backends_->panel.uninstall();
    backends_->installs.undo();
}

MediaModule& PlatformSetup::media()
{
    return backends_->media;
}

QString PlatformSetup::mediaModulePath()
{
    return PrivateFiles::path(QStringLiteral("quillbay-media.so"));
}

MediaLibrary* PlatformSetup::openMediaModule(const QString& path)
{
    // Kept open for the life of the process: its libraries keep threads and state of their own.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW resolves undefined symbols at load, so a missing one ends here with a warning
    // instead of at a later call.
    if (!handle) {
        qCWarning(lcMediaModule, "%s", dlerror());
        return nullptr;
    }
    // A module without the entry symbol and one whose entry returns null for kVersion end alike: a
    // warning and a null library.
    const auto entry = reinterpret_cast<MediaLibraryEntry>(dlsym(handle, kMediaLibraryEntry));
    MediaLibrary* library = entry ? entry(MediaLibrary::kVersion) : nullptr;
    if (!library)
        qCWarning(lcMediaModule, "%s is not this version's media module.", qUtf8Printable(path));
    return library;
}

void PlatformSetup::finishWork()
{
    backends_->background.waitForAll();
}
