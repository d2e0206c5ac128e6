/*
 * Describes the image tool as one constant record of texts, limits and two callbacks. Both
 * callbacks fetch the inspector from the context they are given: one loads the received file into
 * it, the other builds a view that displays its state.
 */
#include "Modules/ImageInfo/ImageInfoModuleView.h"
#include "Modules/ImageInfo/ImageInspector.h"
#include "Modules/ModuleContext.h"
#include "Modules/ModuleDescriptor.h"
#include "Services/RecentThumbnails.h"

const ModuleDescriptor& imageInfoModule()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold on to it.
    static const ModuleDescriptor d{
        .module = VarekModule::imageInfo,
        .title = "Image Info",
        .shortTitle = "Image",
        .symbol = "photo",
        .summary = "Dimensions, format and color space.",
        .dropHint = "Read its metadata",
        .highlights = {"Dimensions, format and color space", "Drop a file in, or drag it to the top of the screen",
                       "Everything you checked stays one click away"},
        .contentHeightCap = 462,
        .accepts = ModuleDescriptor::Accepts::images,
        .delivery = ModuleDescriptor::Delivery::firstThenShow,
        .readsMedia = true,
        // Read before the tool opens, so its properties are in place when it appears.
        .receive = [](ModuleContext& c, const QList<QUrl>& urls) {
            // Of several URLs the first is loaded and the rest are dropped. An empty list becomes
            // nullopt, which load() answers with the rejection notice.
            c.service<ImageInspector>().load(urls.isEmpty() ? std::nullopt : std::optional<QUrl>(urls.first()));
        },
        .makeView = [](ModuleContext& c, std::function<void()> onBack, QWidget* parent) -> QWidget* {
            return new ImageInfoModuleView(std::move(onBack), c.service<ImageInspector>(),
                                           c.service<RecentThumbnails>(), c.settings(), c.panel(), parent);
        },
        .recentFilesKey = "imageInfo.recents",
    };
    return d;
}
