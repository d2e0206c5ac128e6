#pragma once

#include "Core/AppearancePreference.h"
#include "Core/NotchTheme.h"

#include <QObject>

// What the visual kit reads of the user's preferences: the appearance its scheme follows, the panel
// theme that colours glows, and whether a control's action ends with a haptic. The settings store is
// the program's; a kit control that was given none reads shared().
class KitPreferences : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual AppearancePreference appearance() const = 0;
    virtual NotchTheme notchTheme() const = 0;
    virtual bool hapticFeedback() const = 0;

    // The installed preferences; before any, the defaults (system appearance, spectrum, haptics on).
    static KitPreferences& shared();
    static void install(KitPreferences* preferences);

Q_SIGNALS:
    void appearanceChanged();
    void notchThemeChanged();
    void hapticFeedbackChanged();
};
