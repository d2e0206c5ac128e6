/*
 * Decides whether a widget is drawn light or dark. An instance combines the user's preference with
 * the desktop's scheme and recomputes on a signal from either; a widget or an ancestor can
 * override the result through a dynamic property. of() looks for that property first and falls
 * back to the shared instance.
 */
#include "Core/EffectiveScheme.h"

#include "Core/KitPreferences.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* kProperty = "quillbay.colorScheme";

EffectiveScheme* g_shared = nullptr;
EffectiveScheme* g_installed = nullptr;

void repaintTree(QWidget* widget)
{
    widget->update();
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->update();
}

} // namespace

EffectiveScheme::EffectiveScheme(KitPreferences& settings, Appearance& appearance, QObject* parent)
    : QObject(parent),
      settings_(settings),
      appearance_(appearance),
      scheme_(resolve(settings.appearance(), appearance.systemScheme()))
{
    connect(&settings_, &KitPreferences::appearanceChanged, this, &EffectiveScheme::recompute);
    connect(&appearance_, &Appearance::systemSchemeChanged, this, &EffectiveScheme::recompute);
}

// The fallback is created on first use and kept; an installed instance takes precedence even if
// the fallback already exists.
EffectiveScheme& EffectiveScheme::shared()
{
    if (g_installed)
        return *g_installed;
    if (!g_shared)
        g_shared = new EffectiveScheme(KitPreferences::shared(), Appearance::shared());
    return *g_shared;
}

void EffectiveScheme::install(EffectiveScheme* scheme)
{
    // Just the pointer is kept: the caller keeps ownership, and null brings the fallback back.
    g_installed = scheme;
}

ColorScheme EffectiveScheme::resolve(AppearancePreference preference, ColorScheme system)
{
    switch (preference) {
    case AppearancePreference::light: return ColorScheme::light;
    case AppearancePreference::dark: return ColorScheme::dark;
    case AppearancePreference::system: return system;
    }
    return system;
}

void EffectiveScheme::recompute()
{
    const ColorScheme next = resolve(settings_.appearance(), appearance_.systemScheme());
    if (next == scheme_)
        return;
    // Stored before the signal, so a slot that asks for the scheme gets the new one.
    scheme_ = next;
    Q_EMIT changed();
    if (this == g_installed || this == g_shared) {
        for (QWidget* w : QApplication::allWidgets())
            w->update();
    }
}

std::optional<ColorScheme> EffectiveScheme::overrideOf(const QWidget* widget)
{
    const QVariant v = widget ? widget->property(kProperty) : QVariant();
    if (!v.isValid())
        return std::nullopt;
    return static_cast<ColorScheme>(v.toInt());
}

ColorScheme EffectiveScheme::of(const QWidget* widget)
{
    // The nearest override wins: a light preview inside a dark window draws light.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto forced = overrideOf(w))
            return *forced;
    }
    return shared().scheme();
}

void EffectiveScheme::setOverride(QWidget* widget, std::optional<ColorScheme> scheme)
{
    if (!widget)
        return;
    // An invalid variant removes the dynamic property, so the widget follows its ancestors again.
    widget->setProperty(kProperty, scheme ? QVariant(static_cast<int>(*scheme)) : QVariant());
    repaintTree(widget);
}
