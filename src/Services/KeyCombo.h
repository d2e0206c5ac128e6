#pragma once

#include <QByteArray>
#include <QString>
#include <Qt>

#include <optional>

class QKeyEvent;

// A global shortcut as stored: a macOS virtual key code (a physical key position) and a Carbon
// modifier mask (CarbonModifier in Platform/HotKeys.h).
struct KeyCombo {
    quint32 keyCode = 0;
    quint32 carbonModifiers = 0;

    bool operator==(const KeyCombo&) const = default;

    // {"keyCode":9,"carbonModifiers":768}
    QByteArray toJson() const;
    // Both members must be unsigned 32-bit numbers; anything else (null included) gives none.
    static std::optional<KeyCombo> fromJson(const QByteArray& json);

    // As this desktop writes it: the modifiers in the order Super, Ctrl, Alt, Shift, then the key's
    // name, joined by "+": command-shift-V reads "Super+Shift+V". Other bits of the mask are not shown.
    QString display() const;
    // The fixed names of space, return, tab, backspace, escape and the arrows ("Left"); else the key's text in the
    // current layout, upper-cased; "?" when the key cannot be named.
    static QString keyName(quint32 keyCode);

    // A recorded combination: none when no modifier is held. Super counts as command.
    static std::optional<KeyCombo> fromEvent(quint32 keyCode, Qt::KeyboardModifiers modifiers);
    // The same from a key event, its position looked up through the hot-key backend.
    static std::optional<KeyCombo> fromKeyEvent(const QKeyEvent& event);
};
