/*
 * Describes the Projects tool to the rest of the program as one constant record: its texts, the
 * height cap, the kind of drop it takes and two callbacks. The callbacks fetch ProjectsService
 * from the context when they run, so building the record needs no service.
 */
#include "Modules/ModuleContext.h"
#include "Modules/ModuleDescriptor.h"
#include "Modules/Projects/ProjectsModuleView.h"
#include "Modules/Projects/ProjectsService.h"

const ModuleDescriptor& projectsModule()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold on to it.
    static const ModuleDescriptor d{
        .module = VarekModule::projects,
        .title = "Projects",
        .shortTitle = "Projects",
        .symbol = "folder",
        .summary = "Permanent shortcuts to the folders you live in.",
        .dropHint = "Pin as a project",
        .highlights = {"Permanent shortcuts to the folders you live in", "Open or show in the file manager in one click",
                       "Rename and reorder them to suit how you work"},
        .contentHeightCap = 374,
        .accepts = ModuleDescriptor::Accepts::folders,
        .delivery = ModuleDescriptor::Delivery::allThenShow,
        // The count is for the panel's own drop target; a landing-zone drop shows the tool either way.
        .receive = [](ModuleContext& c, const QList<QUrl>& urls) { c.service<ProjectsService>().add(urls); },
        .makeView = [](ModuleContext& c, std::function<void()> onBack, QWidget* parent) -> QWidget* {
            return new ProjectsModuleView(std::move(onBack),
                                          ProjectsModuleView::Services{c.service<ProjectsService>(), c.settings(), c.panel()},
                                          parent);
        },
    };
    return d;
}
