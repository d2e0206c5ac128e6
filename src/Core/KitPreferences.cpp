/*
 * Hands out one process-wide preferences object, falling back to fixed defaults.
 */
#include "Core/KitPreferences.h"

namespace {

class DefaultPreferences final : public KitPreferences {
public:
    AppearancePreference appearance() const override { return AppearancePreference::system; }
    NotchTheme notchTheme() const override { return NotchTheme::spectrum; }
    bool hapticFeedback() const override { return true; }
};

KitPreferences* gInstalled = nullptr;

} // namespace

KitPreferences& KitPreferences::shared()
{
    if (gInstalled)
        return *gInstalled;
    static DefaultPreferences defaults;
    return defaults;
}

void KitPreferences::install(KitPreferences* preferences)
{
    // Only the pointer is kept, so the object must outlive its use here; null brings the defaults
    // back.
    gInstalled = preferences;
}
