#include "App/PlatformSetup.h"

#include "Media/PreviewDecoder.h"
#include "Modules/AudioInfo/AudioInspector.h"
#include "Modules/ImageInfo/ImageInspector.h"
#include "Modules/Assets/AssetShelfService.h"
#include "Modules/Projects/ProjectsService.h"
#include "Notch/ModuleStrip.h"
#include "Notch/NotchController.h"
#include "Notch/NotchDropDelegate.h"
#include "Platform/Facility.h"
#include "Platform/Linux/DesktopFeedback.h"
#include "Platform/Linux/DesktopWorkspace.h"
#include "Platform/Linux/JsonFileDefaults.h"
#include "Platform/Linux/LinuxApplication.h"
#include "Platform/Linux/PortalAppearance.h"
#include "Platform/Linux/QtAlerts.h"
#include "Platform/Linux/QtAudioOutput.h"
#include "Platform/Linux/QtClock.h"
#include "Platform/Linux/QtFileDialogs.h"
#include "Platform/Linux/QtNetwork.h"
#include "Platform/Linux/ThreadPoolBackground.h"
#include "Platform/Linux/XdgLoginItem.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11Focus.h"
#include "Platform/X11/X11HotKeys.h"
#include "Platform/X11/X11PanelBackends.h"
#include "Platform/X11/X11Pasteboard.h"
#include "Services/ClipboardService.h"
#include "Services/ShortcutService.h"

#include <QCoreApplication>

struct PlatformSetup::Backends {
    explicit Backends(X11Connection& x11) : panel(x11) {}

    QtClock clock;
    ThreadPoolBackground background;
    JsonFileDefaults defaults{JsonFileDefaults::defaultPath()};
    LinuxApplication application;
    XdgLoginItem loginItem{QCoreApplication::applicationFilePath(), XdgLoginItem::defaultPath()};
    QtFileDialogs fileDialogs;
    NoHaptics haptics;
    QtBeep beep;
    QtAudioOutput audioOutput{[](const QString& path, int rate, int channels) -> std::unique_ptr<PcmSource> {
        return PreviewDecoder::open(path, rate, channels);
    }};
    QtNetwork network{clock};
    X11HotKeys hotKeys{X11Connection::shared()};
    X11Pasteboard pasteboard{background};
    PortalAppearance appearance;
    DesktopWorkspace workspace;
    QtAlerts alerts;
    // Screens, pointer and drag watching, the active window and the panel window's shapes.
    X11PanelBackends panel;
};

bool PlatformSetup::available()
{
    return X11Connection::shared() != nullptr;
}

PlatformSetup::PlatformSetup() : backends_(std::make_unique<Backends>(*X11Connection::shared()))
{
    Platform::install<Clock>(&backends_->clock);
    Platform::install<Background>(&backends_->background);
    Platform::install<Defaults>(&backends_->defaults);
    Platform::install<Application>(&backends_->application);
    Platform::install<LoginItem>(&backends_->loginItem);
    Platform::install<FileDialogs>(&backends_->fileDialogs);
    Platform::install<Haptics>(&backends_->haptics);
    Platform::install<Beep>(&backends_->beep);
    Platform::install<AudioOutput>(&backends_->audioOutput);
    Platform::install<Network>(&backends_->network);
    Platform::install<HotKeys>(&backends_->hotKeys);
    Platform::install<Pasteboard>(&backends_->pasteboard);
    Platform::install<Appearance>(&backends_->appearance);
    Platform::install<Workspace>(&backends_->workspace);
    Platform::install<Alerts>(&backends_->alerts);
    backends_->panel.install();
    backends_->application.setFocusReturner([] {
        if (X11Focus* focus = X11Focus::shared())
            focus->giveBack();
    });
}

PlatformSetup::~PlatformSetup()
{
    backends_->background.flushAll();
}

void PlatformSetup::wireSteps(AppDelegate::Steps& steps)
{
    steps.startPanel = [] { NotchController::shared().start(); };
    steps.startShortcuts = [] { ShortcutService::shared().start(); };
    steps.startClipboard = [] { ClipboardService::shared().start(); };
    // The emptied history must be on disk before the process ends; flushWrites waits for it.
    steps.clearClipboardForQuit = [] { ClipboardService::shared().clear(false); };
    // An image is read before its tool opens; the audio tool opens first and reads after.
    NotchDropDelegate::Hooks& hooks = NotchDropDelegate::sharedHooks();
    hooks.imageInfo = [](const QUrl& url) { ImageInspector::shared().load(url); };
    hooks.audioInfo = [](const QUrl& url) { AudioInspector::shared().load(url); };
    hooks.assets = [](const QList<QUrl>& urls) { AssetShelfService::shared().add(urls); };
    hooks.projects = [](const QList<QUrl>& urls) { ProjectsService::shared().add(urls); };
    // The assets tile counts the staged files while there are any.
    ModuleStrip::LiveBadgeSource& badges = ModuleStrip::liveBadgeSource();
    badges.badge = [](VarekModule module) -> std::optional<ModuleBadge> {
        if (module != VarekModule::assets)
            return std::nullopt;
        const qsizetype n = AssetShelfService::shared().items().size();
        return n > 0 ? std::optional(ModuleBadge::count(int(n))) : std::nullopt;
    };
    badges.watch = [](QObject* context, std::function<void()> changed) {
        QObject::connect(&AssetShelfService::shared(), &AssetShelfService::itemsChanged, context, std::move(changed));
    };
}
