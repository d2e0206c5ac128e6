#pragma once

#include "Core/AppearancePreference.h"
#include "Platform/Appearance.h"

#include <QObject>

#include <optional>

class KitPreferences;
class QWidget;

// The scheme the program draws in: the user's appearance setting, or for `system` the desktop's scheme.
// Views ask EffectiveScheme::of(widget), which also honours a scheme forced on the widget or one of its
// ancestors (the panel, a window, a preview); when the effective scheme changes every widget repaints.
class EffectiveScheme final : public QObject {
    Q_OBJECT

public:
    EffectiveScheme(KitPreferences& preferences, Appearance& appearance, QObject* parent = nullptr);

    // The program's scheme, installed by the composition root like the kit's preferences; before one is
    // installed (tests of single views), one on KitPreferences::shared() and the installed Appearance.
    static EffectiveScheme& shared();
    static void install(EffectiveScheme* scheme);

    ColorScheme scheme() const { return scheme_; }

    // system → the desktop's scheme; light and dark force theirs.
    static ColorScheme resolve(AppearancePreference preference, ColorScheme system);

    // The scheme `widget` draws in: the nearest forced scheme on it or an ancestor, else shared().
    static ColorScheme of(const QWidget* widget);
    // Forces (or with none, releases) a scheme on `widget` and everything inside it, and repaints them.
    static void setOverride(QWidget* widget, std::optional<ColorScheme> scheme);
    static std::optional<ColorScheme> overrideOf(const QWidget* widget);

Q_SIGNALS:
    void changed();

private:
    void recompute();

    KitPreferences& settings_;
    Appearance& appearance_;
    ColorScheme scheme_;
};
