#include "Modules/ModuleContext.h"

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

void ModuleContext::install(ModuleContext* context)
{
    gInstalled = context;
}
