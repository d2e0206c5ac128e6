#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The modifier bits of a stored combination (Carbon mask layout).
namespace CarbonModifier {
constexpr quint32 command = 0x100;
constexpr quint32 shift = 0x200;
constexpr quint32 option = 0x800;
constexpr quint32 control = 0x1000;
} // namespace CarbonModifier

// System-wide hot keys. Keys are macOS virtual key codes, which name a physical key position (9 is the
// key where a US layout has V), with Carbon modifier masks; the backend maps them to the live keyboard.
class HotKeys : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(quint32 id)>;

    using QObject::QObject;

    // Takes the combination system-wide under `id` (replacing what `id` held), also with the lock keys
    // on, as far as other programs leave those variants free. False when another program holds the
    // combination itself, when another id of ours already has it, or when the key has no position on
    // this keyboard; nothing stays taken then.
    virtual bool registerKey(quint32 id, quint32 keyCode, quint32 carbonModifiers) = 0;
    virtual void unregisterKey(quint32 id) = 0;

    // Called on the main thread, once per press of a registered combination (a held key does not
    // repeat).
    virtual void setHandler(Handler handler) = 0;

    // While suspended every combination is released, so that the shortcut recorder receives even the
    // ones in use; resuming takes them again.
    virtual void setSuspended(bool suspended) = 0;
    virtual bool isSuspended() const = 0;

    // What the key at `keyCode`'s position types without modifiers in the current layout, or none
    // (no layout, a dead key, no position, nothing printable).
    virtual std::optional<QString> keyName(quint32 keyCode) const = 0;
    // The virtual key code of a key event's native scan code, or none when the position has none.
    virtual std::optional<quint32> keyCodeForScanCode(quint32 nativeScanCode) const = 0;

    static HotKeys& shared();

Q_SIGNALS:
    // The keyboard layout changed: key names may read differently.
    void layoutChanged();
};
