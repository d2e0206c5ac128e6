/*
 * Gathers the program's shared settings, shortcut and scheme services, leaving `panel` at its
 * empty default.
 */
#include "Onboarding/OnboardingServices.h"

#include "Core/EffectiveScheme.h"
#include "Services/SettingsStore.h"
#include "Services/ShortcutService.h"

OnboardingServices OnboardingServices::shared()
{
    return {SettingsStore::shared(), ShortcutService::shared(), EffectiveScheme::shared()};
}
