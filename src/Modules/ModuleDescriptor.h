#pragma once

#include "Modules/ModuleBadge.h"
#include "Services/KeyCombo.h"
#include "Services/ShortcutAction.h"
#include "Services/VarekModule.h"

#include <QList>
#include <QMap>
#include <QUrl>

#include <array>
#include <functional>
#include <optional>

class ModuleContext;
class PanelControl;
class QObject;
class QWidget;

// Everything the rest of the program knows of one tool, written once in the tool's own folder
// (Modules/<Tool>/<Tool>Module.cpp). The panel, the drop router, the hot keys and the start-up order
// walk the table of these; none of them names a tool. A tool whose view is not part of the program yet
// leaves `makeView` empty and is shown as a placeholder.
struct ModuleDescriptor {
    // Which dragged items the tool's landing zone is offered for. A drag that holds a folder offers
    // only the tools that take any file or folders.
    enum class Accepts : quint8 { nothing, anyFile, folders, images, audio };
    // What a drop hands over, and when: every URL or the first only, before the tool is shown or after
    // (the tool is then on screen while it reads).
    enum class Delivery : quint8 { allThenShow, firstThenShow, showThenFirst };

    using ViewFactory = std::function<QWidget*(ModuleContext& context, std::function<void()> onBack, QWidget* parent)>;
    using Receiver = std::function<void(ModuleContext& context, const QList<QUrl>& urls)>;
    using Badge = std::function<std::optional<ModuleBadge>(ModuleContext& context)>;
    // Calls `changed` (with `receiver` as its context object) whenever the badge may read differently.
    using BadgeWatch = std::function<void(ModuleContext& context, QObject* receiver, std::function<void()> changed)>;
    using Step = std::function<void(ModuleContext& context)>;

    VarekModule module;

    // Texts, the same wherever the tool is shown; ModuleTexts reads them.
    const char* title;
    const char* shortTitle;
    const char* symbol;
    const char* summary;
    const char* dropHint;           // the landing zone's verb line; empty when the tool takes no files
    std::array<const char*, 3> highlights; // the onboarding tour's three lines

    // The most content the panel gives the tool, in points.
    double contentHeightCap;

    Accepts accepts = Accepts::nothing;
    Delivery delivery = Delivery::allThenShow;
    // Reads files through the media libraries, which are opened in the background when the tool opens.
    bool readsMedia = false;
    // Takes the dropped files; empty while the tool's service is not part of the program (the tool is
    // still shown).
    Receiver receive;

    ViewFactory makeView;
    Badge badge;
    BadgeWatch watchBadge;

    // The global action that opens this tool, its key combination until the user records another, and
    // what runs once the panel shows it.
    std::optional<ShortcutAction> hotKey;
    std::optional<KeyCombo> hotKeyDefault;
    Step afterHotKey;

    // The preferences key of the tool's recent files; none for a tool that keeps none.
    const char* recentFilesKey = nullptr;

    // At launch, after the panel and the hot keys are up, in tool order; at quit, before the writes are
    // flushed.
    Step start;
    Step quit;

    static const ModuleDescriptor& of(VarekModule module);
    // Every tool's descriptor, in VarekModule::allCases() order.
    static const std::array<const ModuleDescriptor*, VarekModule::kCount>& all();
    // The tools' hot-key defaults, by action, for ShortcutService.
    static QMap<ShortcutAction, KeyCombo> hotKeyDefaults();

    // Opens the tool that claims `action` and runs its step; false when no tool claims it.
    static bool performHotKey(ShortcutAction action, PanelControl& panel, ModuleContext& context);
    static void startAll(ModuleContext& context);
    static void quitAll(ModuleContext& context);
};
