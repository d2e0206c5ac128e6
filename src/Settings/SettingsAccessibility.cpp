/*
 * Answers Qt's accessibility queries for the sidebar, the tool picker and the footer's back
 * button. install() registers one factory, which picks an interface by class name and returns null
 * for the rest. The sidebar paints its entries inside a single widget, so they are presented as
 * numbered parts, computed from the same section list and row constants that its painting uses.
 */
#include "Settings/SettingsAccessibility.h"

#include "Core/KitAccessibility.h"
#include "Onboarding/OnboardingFooter.h"
#include "Onboarding/ToolTour.h"
#include "Settings/SettingsView.h"

namespace {

QAccessibleInterface* sidebarInterface(SettingsSidebar* sidebar)
{
    // The sections are the tabs of the window's page; the selected one is the page shown.
    KitParts parts{
        .role = QAccessible::PageTab,
        .count = [] { return int(SettingsSection::allCases().size()); },
        .rect = [](int i) {
            // The full row pitch, as entryAt() hit-tests it: entry 2 starts at 10 + 2 * 28 = 66.
            return QRect(0, SettingsSidebar::topInset + i * SettingsSidebar::rowHeight, SettingsSidebar::sidebarWidth,
                         SettingsSidebar::rowHeight);
        },
        .name = [](int i) { return SettingsSection::allCases()[size_t(i)].title(); },
        .description = {},
        .state = [sidebar](int i, QAccessible::State& s) {
            const bool selected = sidebar->selected() == SettingsSection::allCases()[size_t(i)];
            s.selected = selected;
            s.focusable = true;
            s.focused = selected && sidebar->hasFocus();
        },
        .press = [sidebar](int i) { sidebar->select(SettingsSection::allCases()[size_t(i)]); },
    };
    // The new selection is announced, and with the keyboard focus on the sidebar it is the focus.
    QObject::connect(sidebar, &SettingsSidebar::selectedChanged, sidebar, [sidebar](SettingsSection section) {
        // The section's value serves as the part number, so it must equal the section's position
        // in allCases().
        const int index = int(section.value());
        KitAccessibility::notifyPart(sidebar, index, QAccessible::Selection);
        if (sidebar->hasFocus())
            KitAccessibility::notifyPart(sidebar, index, QAccessible::Focus);
    });
    return new KitAccessibleParts(sidebar, QAccessible::PageTabList, std::move(parts));
}

QAccessibleInterface* windowsFactory(const QString& className, QObject* object)
{
    // Qt asks for objects that are not widgets too. The static casts below rely on the class name
    // having matched.
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("SettingsSidebar"))
        return sidebarInterface(static_cast<SettingsSidebar*>(widget));
    // The tool picker chooses the one tool the card shows.
    if (className == QLatin1String("ToolTourPickerButton"))
        return new KitAccessibleWidget(widget, QAccessible::RadioButton);
    if (className == QLatin1String("FooterBackButton")) {
        auto* back = static_cast<FooterBackButton*>(widget);
        return new KitAccessibleWidget(widget, QAccessible::Button, {.concealed = [back] { return !back->isShown(); }});
    }
    // Null leaves the object to other factories or to Qt's own interface for a base class.
    return nullptr;
}

} // namespace

namespace SettingsAccessibility {

void install()
{
    QAccessible::installFactory(windowsFactory);
}

} // namespace SettingsAccessibility
