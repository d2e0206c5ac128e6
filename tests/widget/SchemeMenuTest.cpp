/*
 * Checks which colour scheme a pop-up menu takes: that of its parent widget, or the program's when
 * it has no parent. The palette is read after popup(), because the scheme is applied when the menu
 * is shown.
 */
#include "Core/EffectiveScheme.h"
#include "Core/SchemePalette.h"
#include "FakeAppearance.h"
#include "MemoryDefaults.h"
#include "Services/SettingsStore.h"

#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

TEST(SchemeMenu, MenusTakeTheSchemeOfTheirWidgetOrOfTheProgram)
{
    SchemePalette::installForMenus();
    MemoryDefaults defaults;
    SettingsStore settings{defaults};
    FakeAppearance appearance(ColorScheme::dark);
    EffectiveScheme program(settings, appearance);
    EffectiveScheme::install(&program);

    QWidget darkPanel, lightWindow;
    // The desktop is dark as well, so it is the light window that tells a widget's override from
    // the program's scheme.
    EffectiveScheme::setOverride(&darkPanel, ColorScheme::dark);
    EffectiveScheme::setOverride(&lightWindow, ColorScheme::light);
    struct Case {
        const char* name;
        QWidget* parent;
        ColorScheme expected;
    };
    const Case cases[] = {
        {"the panel's row menu", &darkPanel, ColorScheme::dark},
        {"a light window's pop-up", &lightWindow, ColorScheme::light},
        {"a menu of no widget (a tile's)", nullptr, ColorScheme::dark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto menu = std::make_unique<QMenu>(c.parent);
        menu->addAction(QStringLiteral("Open"));
        // Shown as exec() and popup() show it.
        menu->popup(QPoint(0, 0));
        EXPECT_EQ(menu->palette().color(QPalette::Window), SchemePalette::windowColor(c.expected));
        EXPECT_EQ(menu->palette().color(QPalette::Text), SchemePalette::of(c.expected).color(QPalette::Text));
        menu->hide();
    }
    // The desktop turning light turns the next menu of no widget light.
    appearance.set(ColorScheme::light);
    QMenu later;
    later.popup(QPoint(0, 0));
    EXPECT_EQ(later.palette().color(QPalette::Window), SchemePalette::windowColor(ColorScheme::light));
    later.hide();
    // The installed scheme is a local object; it is withdrawn before it goes out of scope, so that
    // no later test reaches a destroyed one.
    EffectiveScheme::install(nullptr);
}
