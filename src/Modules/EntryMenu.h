#pragma once

#include <QHash>
#include <QList>
#include <QMenu>
#include <QPoint>

#include <optional>

// Runs a context menu of `entries` (each with an `action` and a `title`; a separator action draws a
// line) at `globalPos` and returns the chosen entry's action. The menu belongs to no widget, so the
// caller may act on the choice after it returns even when that rebuilds the list that showed it.
template <class Entry>
std::optional<typename Entry::Action> chooseEntry(const QList<Entry>& entries, const QPoint& globalPos)
{
    QMenu menu;
    QHash<QAction*, typename Entry::Action> actions;
    for (const Entry& e : entries) {
        if (e.action == Entry::Action::separator) {
            menu.addSeparator();
            continue;
        }
        actions.insert(menu.addAction(e.title), e.action);
    }
    QAction* chosen = menu.exec(globalPos);
    if (!chosen || !actions.contains(chosen))
        return std::nullopt;
    return actions.value(chosen);
}
