/*
 * Keeps one optional key combination per action, registers those present with the hot key backend
 * and turns a press into a call on the panel. The constructor only loads the table; nothing is
 * registered until start() or set(). A press arrives as a numeric id, is mapped back to its action
 * and queued to perform(). combos_ holds what the user chose and registered_ what the backend
 * accepted, so the two may differ.
 */
#include "Services/ShortcutService.h"

#include "Platform/Defaults.h"
#include "Platform/HotKeys.h"
#include "Services/PanelControl.h"
#include "Utilities/ProcessInstance.h"

#include <QPointer>

ShortcutService::ShortcutService(Defaults& defaults, HotKeys& hotKeys, PanelProvider panel, Combos defaultCombos,
                                 ToolAction toolAction, QObject* parent)
    : QObject(parent), defaults_(defaults), hotKeys_(hotKeys), panel_(std::move(panel)),
      toolAction_(std::move(toolAction))
{
    for (ShortcutAction action : ShortcutAction::allCases()) {
        // Three outcomes: stored bytes that decode win, stored bytes that do not decode leave no
        // combination, and an entry that is not bytes takes the default.
        const QVariant stored = defaults_.value(defaultsKey(action));
        // Only data counts as stored; a cleared or unreadable entry keeps the action without a key.
        std::optional<KeyCombo> combo;
        if (Defaults::kindOf(stored) == Defaults::Kind::Bytes)
            combo = KeyCombo::fromJson(stored.toByteArray());
        else if (auto it = defaultCombos.constFind(action); it != defaultCombos.constEnd())
            combo = *it;
        if (combo)
            combos_.insert(action, *combo);
    }
    connect(&hotKeys_, &HotKeys::layoutChanged, this, &ShortcutService::keyNamesChanged);
}

ShortcutService& ShortcutService::shared()
{
    return ProcessInstance<ShortcutService>::get();
}

QString ShortcutService::defaultsKey(ShortcutAction action)
{
    return QStringLiteral("shortcut.") + action.rawValue();
}

void ShortcutService::start()
{
    // A further start() registers the keys again but keeps the one handler.
    if (!handlerInstalled_) {
        handlerInstalled_ = true;
        // The backend calls from its event dispatch; the action runs on a later turn of the loop.
        hotKeys_.setHandler([guard = QPointer<ShortcutService>(this)](quint32 id) {
            const std::optional<ShortcutAction> action = ShortcutAction::fromHotKeyId(id);
            if (!guard || !action)
                return;
            // The guard is tested again inside the queued call, since the service may be destroyed
            // between the press and that turn of the loop.
            QMetaObject::invokeMethod(
                guard.data(), [guard, a = *action] { if (guard) guard->perform(a); }, Qt::QueuedConnection);
        });
    }
    for (ShortcutAction action : ShortcutAction::allCases())
        registerHotKey(action);
}

void ShortcutService::setHotKeysSuspended(bool suspended)
{
    hotKeys_.setSuspended(suspended);
}

std::optional<KeyCombo> ShortcutService::combo(ShortcutAction action) const
{
    if (auto it = combos_.constFind(action); it != combos_.constEnd())
        return *it;
    return std::nullopt;
}

void ShortcutService::setCombos(const Combos& combos)
{
    if (combos == combos_)
        return;
    combos_ = combos;
    Q_EMIT combosChanged();
}

void ShortcutService::set(std::optional<KeyCombo> combo, ShortcutAction action)
{
    if (combo)
        combos_.insert(action, *combo);
    else
        combos_.remove(action);
    // Slots run before the write and the registration, so isRegistered() still describes the
    // previous combination while they run.
    Q_EMIT combosChanged();
    // Clearing writes a JSON null rather than removing the key; with the key gone, the next start
    // would bring the default combination back.
    defaults_.setValue(defaultsKey(action), combo ? combo->toJson() : QByteArrayLiteral("null"));
    registerHotKey(action);
}

std::optional<ShortcutAction> ShortcutService::conflict(const KeyCombo& combo, ShortcutAction excluding) const
{
    for (auto it = combos_.constBegin(); it != combos_.constEnd(); ++it) {
        if (it.key() != excluding && it.value() == combo)
            return it.key();
    }
    return std::nullopt;
}

void ShortcutService::registerHotKey(ShortcutAction action)
{
    // Releases the old key first, and only if it was accepted, because the id is the same for the
    // old and the new combination.
    if (registered_.remove(action))
        hotKeys_.unregisterKey(action.hotKeyId());
    const std::optional<KeyCombo> c = combo(action);
    if (!c)
        return;
    // A refusal (another program holds the keys) leaves the combination stored and shown, unregistered.
    if (hotKeys_.registerKey(action.hotKeyId(), c->keyCode, c->carbonModifiers))
        registered_.insert(action);
}

void ShortcutService::perform(ShortcutAction action)
{
    // The panel is asked for at each press, as it may not exist yet; without one the press is
    // dropped and performed() is not emitted.
    PanelControl* panel = panel_ ? panel_() : nullptr;
    if (!panel)
        return;
    if (action == ShortcutAction::toggleNotch) {
        if (panel->isExpanded())
            panel->dismiss();
        else
            panel->present(std::nullopt, true, false);
    } else if (toolAction_) {
        toolAction_(action, *panel);
    }
    Q_EMIT performed(action);
}
