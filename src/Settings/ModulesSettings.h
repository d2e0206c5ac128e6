#pragma once

#include "Services/VarekModule.h"
#include "Settings/SettingsServices.h"

#include <QHash>
#include <QWidget>

#include <optional>
#include <utility>

class QVBoxLayout;
class KitSwitch;

// The six tools in the user's order, each with its switch; a row dragged over another takes its place.
class ModulesSettings final : public QWidget {
    Q_OBJECT

public:
    explicit ModulesSettings(SettingsServices services, QWidget* parent = nullptr);

    // The move (from, to) that a drag carrying `draggedText` makes on entering `target`'s row: none for
    // text that is not exactly a tool's raw value, for the tool itself, or for a tool not in `order`.
    // The dragged tool ends at the target's index; the tools between shift by one.
    static std::optional<std::pair<qsizetype, qsizetype>> moveFor(const VarekModuleList& order,
                                                                   const QString& draggedText, VarekModule target);

    // What a drag entering `target`'s row does (the drop delegate's entry step).
    void dragEntered(const QString& draggedText, VarekModule target);
    // Moves `module` one place up (-1) or down (1), as Alt+Up and Alt+Down on its row do; nothing past
    // either end.
    void moveBy(VarekModule module, int step);

    QWidget* rowFor(VarekModule module) const { return rows_.value(module.rawValue()); }
    KitSwitch* switchFor(VarekModule module) const;
    // The rows top to bottom as laid out.
    VarekModuleList shownOrder() const;

private:
    void placeRows();

    SettingsServices services_;
    QVBoxLayout* list_;
    QHash<QString, QWidget*> rows_;
};
