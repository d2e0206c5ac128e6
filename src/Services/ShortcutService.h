#pragma once

#include "Services/KeyCombo.h"
#include "Services/PanelControl.h"
#include "Services/ShortcutAction.h"

#include <QMap>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

class Defaults;
class HotKeys;
class PanelControl;

// The key combinations of the three global actions: read from the user defaults once, each stored as
// the JSON of an optional KeyCombo under "shortcut.<action>", registered as hot keys, and a press
// turned into a call on the panel on the main thread.
class ShortcutService final : public QObject {
    Q_OBJECT

public:
    using Combos = QMap<ShortcutAction, KeyCombo>;
    // Runs an action that opens a tool (the tool that claims it says what follows); toggleNotch is the
    // service's own.
    using ToolAction = std::function<void(ShortcutAction, PanelControl&)>;

    // `panel`: the panel to act on at the time of a press (none before it exists). `defaultCombos`: each
    // action's combination while the user has stored none (the tools' descriptors say theirs:
    // ModuleDescriptor::hotKeyDefaults()).
    ShortcutService(Defaults& defaults, HotKeys& hotKeys, PanelProvider panel, Combos defaultCombos,
                    ToolAction toolAction = {}, QObject* parent = nullptr);
    // The program's one instance (the composition root's).
    static ShortcutService& shared();

    // The tools' actions, when they are known only after the service is made.
    void setToolAction(ToolAction toolAction) { toolAction_ = std::move(toolAction); }

    // Installs the press handler (once) and registers the hot key of every action that has a combination.
    void start();

    const Combos& combos() const { return combos_; }
    std::optional<KeyCombo> combo(ShortcutAction action) const;
    // Replaces the table without storing or registering anything; notifies when it differs.
    void setCombos(const Combos& combos);

    // Stores `combo` for `action` (none clears it), writes it, and registers the new hot key at once.
    void set(std::optional<KeyCombo> combo, ShortcutAction action);

    // Another action of ours that has `combo`, in action order; none when free.
    std::optional<ShortcutAction> conflict(const KeyCombo& combo, ShortcutAction excluding) const;

    // While the shortcut recorder records, every hot key is let go so that a combination in use
    // reaches the recorder instead of its action.
    void setHotKeysSuspended(bool suspended);

    // Whether the system accepted the action's hot key.
    bool isRegistered(ShortcutAction action) const { return registered_.contains(action); }

    static QString defaultsKey(ShortcutAction action);

Q_SIGNALS:
    void combosChanged();
    // The keyboard layout changed, so display texts may differ.
    void keyNamesChanged();
    // After an action ran (the panel was asked to show or hide).
    void performed(ShortcutAction action);

private:
    void registerHotKey(ShortcutAction action);
    void perform(ShortcutAction action);

    Defaults& defaults_;
    HotKeys& hotKeys_;
    PanelProvider panel_;
    ToolAction toolAction_;
    Combos combos_;
    QSet<ShortcutAction> registered_;
    bool handlerInstalled_ = false;
};
