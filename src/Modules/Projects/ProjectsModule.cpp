#include "Modules/ModuleDescriptor.h"

// The tool's view, service and drop delivery join here; until then the panel shows its placeholder.
const ModuleDescriptor& projectsModule()
{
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
    };
    return d;
}
