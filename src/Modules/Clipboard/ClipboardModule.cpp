#include "Modules/Clipboard/ClipboardModuleView.h"
#include "Modules/Clipboard/ClipboardService.h"
#include "Modules/ModuleContext.h"
#include "Modules/ModuleDescriptor.h"
#include "Platform/HotKeys.h"
#include "Services/SettingsStore.h"

const ModuleDescriptor& clipboardModule()
{
    static const ModuleDescriptor d{
        .module = VarekModule::clipboard,
        .title = "Clipboard",
        .shortTitle = "Clipboard",
        .symbol = "list.clipboard",
        .summary = "Everything you've copied, one keystroke away.",
        .dropHint = "",
        .highlights = {"Text, links and images, newest first", "Pin anything you want kept past the limit",
                       "Password fields and apps you exclude are never recorded"},
        .contentHeightCap = 402,
        .makeView = [](ModuleContext& c, std::function<void()> onBack, QWidget* parent) -> QWidget* {
            return new ClipboardModuleView(std::move(onBack), c.service<ClipboardService>(), c.settings(),
                                           c.haptics(), c.panel(), parent);
        },
        .hotKey = ShortcutAction::openClipboard,
        .hotKeyDefault = KeyCombo{9, CarbonModifier::command | CarbonModifier::shift}, // Super+Shift+V
        // With the history switched off at launch the service is not even created until the tool is shown.
        .start = [](ModuleContext& c) {
            if (c.settings().clipboardEnabled())
                c.service<ClipboardService>().start();
        },
        // The emptied history must be on disk before the process ends; the quit flushes every write after.
        .quit = [](ModuleContext& c) {
            if (c.settings().clearOnQuit())
                c.service<ClipboardService>().clear(false);
        },
    };
    return d;
}
