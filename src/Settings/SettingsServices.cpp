/*
 * Gathers the shared service instances into one bundle of references, in the order the struct
 * declares its members.
 */
#include "Settings/SettingsServices.h"

#include "Core/EffectiveScheme.h"
#include "Modules/Clipboard/ClipboardService.h"
#include "Services/SettingsStore.h"
#include "Services/ShortcutService.h"
#include "Services/UpdateService.h"

SettingsServices SettingsServices::shared()
{
    return {SettingsStore::shared(), ShortcutService::shared(), UpdateService::shared(), ClipboardService::shared(),
            EffectiveScheme::shared()};
}
