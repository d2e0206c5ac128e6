#include "Services/KeyCombo.h"

#include "Platform/HotKeys.h"
#include "Platform/JsonReader.h"

#include <QKeyEvent>

#include <cmath>
#include <limits>

namespace {

// A key code or modifier mask: a whole number in range, also when written as a real (9.0 is 9).
std::optional<quint32> toUInt32(const JsonReader::Number& n)
{
    constexpr auto max = std::numeric_limits<quint32>::max();
    if (n.integer)
        return *n.integer >= 0 && *n.integer <= qint64(max) ? std::optional<quint32>(quint32(*n.integer)) : std::nullopt;
    if (n.real >= 0 && n.real <= double(max) && std::floor(n.real) == n.real)
        return static_cast<quint32>(n.real);
    return std::nullopt;
}

} // namespace

QByteArray KeyCombo::toJson() const
{
    return QByteArrayLiteral("{\"keyCode\":") + QByteArray::number(keyCode) + QByteArrayLiteral(",\"carbonModifiers\":")
        + QByteArray::number(carbonModifiers) + '}';
}

std::optional<KeyCombo> KeyCombo::fromJson(const QByteArray& json)
{
    JsonReader r(json);
    if (!r.enterObject())
        return std::nullopt;
    // A repeated member counts as its last; a member of another type, or out of range, fails it.
    std::optional<quint32> code, modifiers;
    QByteArray key;
    while (r.nextMember(&key)) {
        std::optional<quint32>* slot = key == "keyCode" ? &code : key == "carbonModifiers" ? &modifiers : nullptr;
        if (!slot) {
            if (!r.skipValue())
                return std::nullopt;
            continue;
        }
        JsonReader::Number n;
        if (!r.readNumber(&n))
            return std::nullopt;
        *slot = toUInt32(n);
        if (!*slot)
            return std::nullopt;
    }
    if (!r.finish() || !code || !modifiers)
        return std::nullopt;
    return KeyCombo{*code, *modifiers};
}

QString KeyCombo::display() const
{
    // Qt's own order on this desktop (QKeySequence writes Meta+Ctrl+Alt+Shift), with Meta under the name
    // the Linux desktops give that key.
    QString text;
    if (carbonModifiers & CarbonModifier::command)
        text += QStringLiteral("Super+");
    if (carbonModifiers & CarbonModifier::control)
        text += QStringLiteral("Ctrl+");
    if (carbonModifiers & CarbonModifier::option)
        text += QStringLiteral("Alt+");
    if (carbonModifiers & CarbonModifier::shift)
        text += QStringLiteral("Shift+");
    return text + keyName(keyCode);
}

QString KeyCombo::keyName(quint32 keyCode)
{
    switch (keyCode) {
    case 49: return QStringLiteral("Space");
    case 36: return QStringLiteral("Return");
    case 48: return QStringLiteral("Tab");
    case 51: return QStringLiteral("Backspace");
    case 53: return QStringLiteral("Escape");
    case 123: return QStringLiteral("Left");
    case 124: return QStringLiteral("Right");
    case 126: return QStringLiteral("Up");
    case 125: return QStringLiteral("Down");
    default: break;
    }
    // Key codes are 16-bit; a larger one can only come from a hand-edited file.
    if (keyCode > 0xFFFF)
        return QStringLiteral("?");
    const std::optional<QString> text = HotKeys::shared().keyName(keyCode);
    if (!text || text->isEmpty())
        return QStringLiteral("?");
    return text->toUpper();
}

std::optional<KeyCombo> KeyCombo::fromEvent(quint32 keyCode, Qt::KeyboardModifiers modifiers)
{
    quint32 mask = 0;
    if (modifiers & Qt::MetaModifier)
        mask |= CarbonModifier::command;
    if (modifiers & Qt::ShiftModifier)
        mask |= CarbonModifier::shift;
    if (modifiers & Qt::AltModifier)
        mask |= CarbonModifier::option;
    if (modifiers & Qt::ControlModifier)
        mask |= CarbonModifier::control;
    // Other Qt flags, such as the keypad one, set no bit in the mask, so a key pressed with only
    // those counts as having no modifier.
    if (mask == 0)
        return std::nullopt;
    return KeyCombo{keyCode, mask};
}

std::optional<KeyCombo> KeyCombo::fromKeyEvent(const QKeyEvent& event)
{
    const std::optional<quint32> code = HotKeys::shared().keyCodeForScanCode(event.nativeScanCode());
    if (!code)
        return std::nullopt;
    return fromEvent(*code, event.modifiers());
}
