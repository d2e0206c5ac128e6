/*
 * Builds the program's long-lived services in one struct and hands each the facilities and sibling
 * services it uses. Control enters through steps(), whose closures start and quit the services,
 * and through panel(), whose view factory gives the root view pointers to them. The tools'
 * services are shared through one ModuleContext, and the panel's view model triggers the opening
 * of the media libraries. Facilities are fetched during construction and held by the services, so
 * the platform backends must be installed before this object and outlive it.
 */
#include "App/ProgramServices.h"

#include "Core/EffectiveScheme.h"
#include "Media/MediaModule.h"
#include "Modules/Assets/AssetShelfService.h"
#include "Modules/AudioInfo/AudioInspector.h"
#include "Modules/Clipboard/ClipboardService.h"
#include "Modules/Color/ColorService.h"
#include "Modules/ImageInfo/ImageInspector.h"
#include "Modules/ModuleContext.h"
#include "Modules/ModuleDescriptor.h"
#include "Modules/Projects/ProjectsService.h"
#include "Notch/NotchController.h"
#include "Notch/NotchRootView.h"
#include "Onboarding/OnboardingWindowController.h"
#include "Platform/ActiveApplication.h"
#include "Platform/Appearance.h"
#include "Platform/Application.h"
#include "Platform/AudioOutput.h"
#include "Platform/Background.h"
#include "Platform/Clock.h"
#include "Platform/ColorSampler.h"
#include "Platform/Defaults.h"
#include "Platform/DragPasteboard.h"
#include "Platform/Facility.h"
#include "Platform/Feedback.h"
#include "Platform/FileDialogs.h"
#include "Platform/GlobalMonitors.h"
#include "Platform/HotKeys.h"
#include "Platform/Network.h"
#include "Platform/PanelWindow.h"
#include "Platform/Pasteboard.h"
#include "Platform/Screens.h"
#include "Platform/Workspace.h"
#include "Services/AudioPreviewService.h"
#include "Services/RecentThumbnails.h"
#include "Services/SettingsStore.h"
#include "Services/ShortcutService.h"
#include "Services/UpdateService.h"
#include "Settings/SettingsWindowController.h"
#include "Utilities/ProcessInstance.h"

// Declaration order is construction order. Whatever needs the panel before it exists gets a
// provider of its address, asked only once the program runs.
struct ProgramServices::Objects {
    explicit Objects(MediaModule& media);

    // Services built before the panel call this through a lambda, so the conversion to
    // PanelControl happens when they ask and not while they are being constructed.
    PanelControl* panelControl() { return &panel; }

    SettingsStore settings;
    EffectiveScheme scheme;
    UpdateService updates;

    // A reference to the module owned by the platform backends; this struct neither creates nor
    // closes it.
    MediaModule& media;
    RecentThumbnails recentThumbnails;
    AudioPreviewService preview;

    ClipboardService clipboard;
    ColorService color;
    AssetShelfService shelf;
    ProjectsService projects;
    ImageInspector imageInspector;
    AudioInspector audioInspector;
    ModuleContext modules;

    ShortcutService shortcuts;
    SettingsWindowController settingsWindow;
    OnboardingWindowController onboarding;

    NotchController panel;

    // Each reached by name (`X::shared()`) while the program runs, and no longer once it quits.
    ProcessInstance<SettingsStore>::Scope settingsInstance{settings};
    // The scopes stand below all the objects, so they are built last and destroyed first: the
    // shared names are withdrawn before the panel and the services start to go.
    ProcessInstance<UpdateService>::Scope updatesInstance{updates};
    ProcessInstance<AudioPreviewService>::Scope previewInstance{preview};
    ProcessInstance<ClipboardService>::Scope clipboardInstance{clipboard};
    ProcessInstance<ColorService>::Scope colorInstance{color};
    ProcessInstance<AssetShelfService>::Scope shelfInstance{shelf};
    ProcessInstance<ProjectsService>::Scope projectsInstance{projects};
    ProcessInstance<ImageInspector>::Scope imageInspectorInstance{imageInspector};
    ProcessInstance<AudioInspector>::Scope audioInspectorInstance{audioInspector};
    ProcessInstance<ShortcutService>::Scope shortcutsInstance{shortcuts};
    ProcessInstance<SettingsWindowController>::Scope settingsWindowInstance{settingsWindow};
    ProcessInstance<OnboardingWindowController>::Scope onboardingInstance{onboarding};
    ProcessInstance<NotchController>::Scope panelInstance{panel};
};

// Initialisers run in member order, whatever order they are written in. Services passed directly
// must therefore be declared earlier: settings before nearly everything, preview before the shelf
// and the audio inspector, shortcuts and scheme before onboarding. Those reached through a lambda
// capturing `this` may come later, as long as the lambda is not called during construction.
ProgramServices::Objects::Objects(MediaModule& media)
    : settings(Defaults::shared(),
               [this](bool on) {
                   // `updates` is declared after `settings` and does not exist yet when this
                   // callback is stored. SettingsStore must not call it from its own constructor
                   // or destructor, because `updates` is not alive at either time.
                   if (on)
                       updates.startBackgroundChecks();
                   else
                       updates.stopBackgroundChecks();
               }),
      scheme(settings, Appearance::shared()),
      updates(settings, Clock::shared(), Platform::get<Network>(), QStringLiteral(QUILLBAY_VERSION),
              QUrl(QStringLiteral(QUILLBAY_UPDATE_SITE))),
      media(media),
      recentThumbnails(Background::shared(), media.images()),
      preview(AudioOutput::shared(), Beep::shared(), Haptics::shared(), settings),
      clipboard(settings, Pasteboard::shared(), ActiveApplication::shared(), Clock::shared(), Background::shared(),
                ClipboardService::defaultHistoryPath()),
      color(Defaults::shared(), ColorSampler::shared(), [this] { return panelControl(); }),
      shelf(AssetShelfService::Environment{Background::shared(), media.thumbnails(), Workspace::shared(), preview,
                                           Haptics::shared(), settings, Clock::shared()},
            AssetShelfService::defaultStorePath()),
      projects(ProjectsService::Environment{Background::shared(), Workspace::shared(), FileDialogs::shared(),
                                            Haptics::shared(), settings, [this] { return panelControl(); }},
               ProjectsService::defaultStorePath()),
      imageInspector(media.images(), settings, Haptics::shared(), Clock::shared(), Background::shared(), Defaults::shared()),
      audioInspector(media.audio(), media.tempo(), preview, settings, Haptics::shared(), Clock::shared(), Background::shared(),
                     Defaults::shared()),
      modules(settings, Haptics::shared(), &panel),
      shortcuts(Defaults::shared(), HotKeys::shared(), [this] { return panelControl(); },
                ModuleDescriptor::hotKeyDefaults(),
                [this](ShortcutAction action, PanelControl& panel) {
                    // `modules` is declared above `shortcuts` and so outlives it, which keeps this
                    // use through `this` valid for as long as the shortcut service can call it.
                    ModuleDescriptor::performHotKey(action, panel, modules);
                }),
      settingsWindow([this] { return SettingsServices{settings, shortcuts, updates, clipboard, scheme}; },
                     [this] { return panelControl(); }),
      onboarding(OnboardingServices{settings, shortcuts, scheme, [this] { return panelControl(); }}),
      panel(NotchEnvironment{settings, Clock::shared(), Screens::shared(), GlobalMonitors::shared(),
                             DragPasteboard::shared(), ActiveApplication::shared(), Application::shared(),
                             Haptics::shared(), PanelWindow::shared()})
{
    // The context was built with settings, haptics and the panel only. The tools' services are
    // added here, ahead of startAll() and of the root view, which are both given this context.
    modules.provide(&clipboard);
    modules.provide(&color);
    modules.provide(&shelf);
    modules.provide(&projects);
    modules.provide(&imageInspector);
    modules.provide(&audioInspector);
    modules.provide(&preview);
    modules.provide(&recentThumbnails);

    // The media libraries are opened ahead of their first use: when a tool that reads files opens, or
    // when a drag starts anywhere (its drop may come a moment later).
    NotchViewModel& vm = panel.viewModel();
    // The view model is both sender and context object, so the connection ends when it is
    // destroyed.
    QObject::connect(&vm, &NotchViewModel::selectionChanged, &vm, [this, &vm] {
        // The selection may be empty after a change, so it is tested before it is dereferenced.
        // `this->media` is spelled out because plain `media` would name the constructor's
        // parameter, which the lambda does not capture. prepare() has to bear repeated calls: it
        // runs at each change to a tool that reads media, and again for drags.
        if (vm.selection() && ModuleDescriptor::of(*vm.selection()).readsMedia)
            this->media.prepare();
    });
    QObject::connect(&vm, &NotchViewModel::isDragCatchArmedChanged, &vm, [this, &vm] {
        // The signal reports both arming and disarming; only arming opens the libraries.
        if (vm.isDragCatchArmed())
            this->media.prepare();
    });

    // The kit's controls read the user's preferences and draw in the program's scheme.
    KitPreferences::install(&settings);
    // This global and the preferences one above are given addresses of members of this struct, so
    // ~ProgramServices() has to clear both.
    EffectiveScheme::install(&scheme);

    // The panel calls this later with its own view model. The new view is returned and not kept
    // here, so its lifetime is up to the panel. The pointers in `services` stay valid while the
    // panel exists, because the members they name are declared above it and destroyed after it.
    panel.setContentViewFactory([this](NotchViewModel& viewModel) {
        NotchRootView::Services services;
        services.settings = &settings;
        services.updates = &updates;
        services.appearance = &Appearance::shared();
        services.panel = &panel;
        services.modules = &modules;
        services.showSettings = [this](SettingsSection section) { settingsWindow.show(section); };
        services.showOnboarding = [this] { onboarding.show(); };
        return new NotchRootView(viewModel, services);
    });
}

// Objects sits on the heap and is never moved, which the many lambdas holding its address rely on.
ProgramServices::ProgramServices(MediaModule& media) : objects_(std::make_unique<Objects>(media)) {}

ProgramServices::~ProgramServices()
{
    // Reset by hand because the member would otherwise be destroyed after this body, with both
    // globals already null. Views torn down with the panel can still read the preferences and the
    // scheme this way.
    objects_.reset();
    EffectiveScheme::install(nullptr);
    KitPreferences::install(nullptr);
}

NotchController& ProgramServices::panel()
{
    return objects_->panel;
}

AppDelegate::Steps ProgramServices::steps()
{
    // The closures hold a reference to the heap struct, so they must not run once ProgramServices
    // is gone. In runProgram() the delegate that receives them is declared after the services and
    // destroyed before them.
    Objects& o = *objects_;
    AppDelegate::Steps steps;
    // The explicit return type matters: without it the lambda would return the store by value
    // instead of a reference to it.
    steps.settings = [&o]() -> SettingsStore& { return o.settings; };
    steps.startPanel = [&o] { o.panel.start(); };
    steps.startShortcuts = [&o] { o.shortcuts.start(); };
    steps.startModules = [&o] { ModuleDescriptor::startAll(o.modules); };
    steps.showOnboarding = [&o] { o.onboarding.show(); };
    steps.startUpdateChecks = [&o] { o.updates.startBackgroundChecks(); };
    steps.quitModules = [&o] { ModuleDescriptor::quitAll(o.modules); };
    // Captures nothing and looks up Background when the step runs, so the backend must still be
    // installed then. runProgram() calls applicationWillTerminate() while the platform object is
    // alive.
    steps.flushWrites = [] { Background::shared().flushAll(); };
    return steps;
}
