/*
 * Chooses the context in use: the installed one, which is not owned here, else a fallback without
 * a panel, built on first use. Installing null returns to the fallback.
 */
#include "Modules/ModuleContext.h"

#include "Platform/Defaults.h"
#include "Platform/Facility.h"
#include "Platform/Feedback.h"
#include "Services/SettingsStore.h"

namespace {
ModuleContext* gInstalled = nullptr;
}

ModuleContext& ModuleContext::shared()
{
    if (gInstalled)
        return *gInstalled;
    static ModuleContext fallback(SettingsStore::shared(), Haptics::shared());
    return fallback;
}

ModuleContext* ModuleContext::available()
{
    if (gInstalled)
        return gInstalled;
    // Checked before shared(), which would build the fallback.
    if (!Platform::has<Defaults>() || !Platform::has<Haptics>())
        return nullptr;
    return &shared();
}

void ModuleContext::install(ModuleContext* context)
{
    gInstalled = context;
}
