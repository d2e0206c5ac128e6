/*
 * Describes the shelf module to the rest of the program: its texts, what may be dropped on it, and
 * callbacks that find their services through the context they are given. Dropped files go to
 * AssetShelfService::add(), and the view and the badge read that same service, whose itemsChanged
 * signal tells both of a change.
 */
#include "Modules/Assets/AssetShelfService.h"
#include "Modules/Assets/AssetsModuleView.h"
#include "Modules/ModuleContext.h"
#include "Modules/ModuleDescriptor.h"
#include "Platform/Workspace.h"
#include "Services/AudioPreviewService.h"

const ModuleDescriptor& assetsModule()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const ModuleDescriptor d{
        .module = VarekModule::assets,
        .title = "Assets",
        .shortTitle = "Assets",
        .symbol = "tray.full",
        .summary = "A temporary shelf to stage files between apps.",
        .dropHint = "Stage on the shelf",
        .highlights = {"Drop files in from anywhere", "Drag them straight into Ardour, GIMP or Kdenlive",
                       "Play an audio file without opening it"},
        .contentHeightCap = 374,
        .accepts = ModuleDescriptor::Accepts::anyFile,
        .delivery = ModuleDescriptor::Delivery::allThenShow,
        .readsMedia = true,
        .receive = [](ModuleContext& c, const QList<QUrl>& urls) { c.service<AssetShelfService>().add(urls); },
        .makeView = [](ModuleContext& c, std::function<void()> onBack, QWidget* parent) -> QWidget* {
            // Owned by `parent`. The view works on these services directly rather than on copies,
            // so they have to outlive it.
            return new AssetsModuleView(std::move(onBack),
                                        AssetsModuleView::Services{c.service<AssetShelfService>(),
                                                                   c.service<AudioPreviewService>(),
                                                                   Workspace::shared(), c.settings(), c.panel()},
                                        parent);
        },
        // The count of staged files while there are any; reading it creates the shelf on the first draw.
        .badge = [](ModuleContext& c) -> std::optional<ModuleBadge> {
            const qsizetype n = c.service<AssetShelfService>().items().size();
            return n > 0 ? std::optional(ModuleBadge::count(int(n))) : std::nullopt;
        },
        .watchBadge = [](ModuleContext& c, QObject* receiver, std::function<void()> changed) {
            // With `receiver` as the context object the connection ends when it is destroyed, so
            // `changed` is not called after that.
            QObject::connect(&c.service<AssetShelfService>(), &AssetShelfService::itemsChanged, receiver,
                             std::move(changed));
        },
    };
    return d;
}
