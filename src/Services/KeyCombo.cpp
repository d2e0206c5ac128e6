#include "Services/KeyCombo.h"

#include "Platform/HotKeys.h"

#include <QKeyEvent>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

std::optional<quint32> readUInt32(const nlohmann::json& object, const char* member)
{
    const auto it = object.find(member);
    if (it == object.end())
        return std::nullopt;
    constexpr auto max = std::numeric_limits<quint32>::max();
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        return v <= max ? std::optional<quint32>(static_cast<quint32>(v)) : std::nullopt;
    }
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        return v >= 0 && v <= std::int64_t(max) ? std::optional<quint32>(static_cast<quint32>(v)) : std::nullopt;
    }
    if (it->is_number_float()) {
        // 9.0 is the number 9; 9.5 is not a key code.
        const double v = it->get<double>();
        if (v >= 0 && v <= double(max) && std::floor(v) == v)
            return static_cast<quint32>(v);
    }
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
    const auto doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (!doc.is_object())
        return std::nullopt;
    const auto code = readUInt32(doc, "keyCode");
    const auto modifiers = readUInt32(doc, "carbonModifiers");
    if (!code || !modifiers)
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
