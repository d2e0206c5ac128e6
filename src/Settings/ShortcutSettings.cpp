/*
 * Builds the page of global shortcuts: one group with a row per action, each holding a recorder
 * that works on the shared shortcut service. The recorders keep a reference to that service, so it
 * must outlive the page.
 */
#include "Settings/ShortcutSettings.h"

#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"
#include "Settings/ShortcutRecorder.h"

#include <QVBoxLayout>

ShortcutSettings::ShortcutSettings(SettingsServices services, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* group = new SettingsGroup(
        QStringLiteral("Global Shortcuts"),
        QStringLiteral("Click a shortcut and press the keys you want. Shortcuts need at least one modifier."), this);
    bool first = true;
    for (ShortcutAction action : ShortcutAction::allCases()) {
        auto* recorder = new ShortcutRecorder(action, services.shortcuts);
        recorders_.append(recorder);
        group->addContent(new SettingsRow(action.title(), std::nullopt, first, recorder));
        first = false;
    }
    column->addWidget(group);
    // Takes up the spare height, so the group stays at the top.
    column->addStretch(1);
}
