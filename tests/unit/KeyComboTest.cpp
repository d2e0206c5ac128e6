/*
 * Checks how a key combination is stored as JSON, shown to the user and recorded from key events.
 * Whatever depends on the keyboard layout goes through the installed HotKeys backend, which the
 * tests replace with a fake for the length of a scope; the JSON and modifier rules need no
 * backend. A combination that cannot be stored or recorded comes back as an empty optional, and a
 * key without a name as a question mark.
 */
#include "FakeHotKeys.h"
#include "Platform/Facility.h"
#include "Services/KeyCombo.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// This is 0x100 | 0x200 = 768, the number the JSON cases spell out.
constexpr quint32 kCommandShift = CarbonModifier::command | CarbonModifier::shift;

struct DecodeCase {
    const char* json;
    // Empty when fromJson() must refuse the text.
    std::optional<KeyCombo> expected;
};

class KeyComboDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyComboDecode, NeedsBothMembersAsUnsigned32BitNumbers)
{
    EXPECT_EQ(KeyCombo::fromJson(GetParam().json), GetParam().expected) << GetParam().json;
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyComboDecode, ::testing::Values(
    DecodeCase{R"({"keyCode":9,"carbonModifiers":768})", KeyCombo{9, 768}},
    DecodeCase{R"({"carbonModifiers":768,"keyCode":9,"extra":true})", KeyCombo{9, 768}},
    DecodeCase{R"({"keyCode":4294967295,"carbonModifiers":0})", KeyCombo{4294967295u, 0}},
    DecodeCase{R"({"keyCode":8.0,"carbonModifiers":768})", KeyCombo{8, 768}},
    DecodeCase{R"({"keyCode":8})", std::nullopt},
    DecodeCase{R"({"keyCode":"8","carbonModifiers":768})", std::nullopt},
    DecodeCase{R"({"keyCode":true,"carbonModifiers":768})", std::nullopt},
    DecodeCase{R"({"keyCode":-1,"carbonModifiers":768})", std::nullopt},
    DecodeCase{R"({"keyCode":4294967296,"carbonModifiers":768})", std::nullopt},
    DecodeCase{R"({"keyCode":8.5,"carbonModifiers":768})", std::nullopt},
    DecodeCase{R"({"keyCode":null,"carbonModifiers":768})", std::nullopt},
    DecodeCase{"null", std::nullopt},
    DecodeCase{"[9,768]", std::nullopt},
    DecodeCase{"{\"keyCode\":9,", std::nullopt},
    DecodeCase{"", std::nullopt}));

TEST(KeyCombo, JsonRoundTripKeepsTheStoredMemberNames)
{
    // Command is 0x100 and option 0x800, together 0x900, which the JSON holds as decimal 2304.
    const KeyCombo combo{45, CarbonModifier::command | CarbonModifier::option};
    EXPECT_EQ(combo.toJson(), QByteArray(R"({"keyCode":45,"carbonModifiers":2304})"));
    EXPECT_EQ(KeyCombo::fromJson(combo.toJson()), combo);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_NE(combo, (KeyCombo{45, CarbonModifier::command}));
}

struct DisplayCase {
    KeyCombo combo;
    const char* text;
};

TEST(KeyCombo, DisplayNamesTheModifiersInTheDesktopsOrderThenTheKey)
{
    FakeHotKeys keys;
    // Just the letter keys are given names here. The rows for Space, Return, Escape, the arrows
    // and the like must get theirs from KeyCombo itself. Upper-casing can lengthen a name, as ß
    // becomes SS.
    keys.names = {{9, QStringLiteral("v")}, {8, QStringLiteral("c")}, {12, QStringLiteral("ß")},
                  {45, QStringLiteral("n")}};
    // Declared after the fake, so it is destroyed first and the backend is never left pointing at
    // a dead object.
    Platform::ScopedInstall<HotKeys> installed(&keys);
    const DisplayCase cases[] = {
        {{49, 0x1000 | 0x800 | 0x200 | 0x100}, "Super+Ctrl+Alt+Shift+Space"},
        {{36, 0x100}, "Super+Return"},
        {{9, kCommandShift}, "Super+Shift+V"},
        {{9, kCommandShift | 0x1 | 0x400 | 0x10000}, "Super+Shift+V"}, // other bits are not shown
        {{45, CarbonModifier::control | CarbonModifier::option}, "Ctrl+Alt+N"},
        {{8, CarbonModifier::shift}, "Shift+C"},
        {{12, CarbonModifier::control}, "Ctrl+SS"},
        {{53, 0}, "Escape"},
        {{123, CarbonModifier::option}, "Alt+Left"},
        {{48, 0}, "Tab"},
        {{51, 0}, "Backspace"},
        {{124, 0}, "Right"},
        {{126, 0}, "Up"},
        {{125, 0}, "Down"},
    };
    for (const DisplayCase& c : cases)
        EXPECT_EQ(c.combo.display(), QString::fromUtf8(c.text)) << c.text;
}

TEST(KeyCombo, UnnamableKeysReadAsQuestionMark)
{
    FakeHotKeys keys;
    // 0x10009 has a name in the fake and its low 16 bits are 9, so neither asking the backend nor
    // cutting the code down to 16 bits would give the question mark expected below.
    keys.names = {{9, QStringLiteral("v")}, {0x10009, QStringLiteral("v")}, {33, QString()}};
    {
        Platform::ScopedInstall<HotKeys> installed(&keys);
        EXPECT_EQ(KeyCombo::keyName(9), QStringLiteral("V"));
        EXPECT_EQ(KeyCombo::keyName(33), QStringLiteral("?"));      // translated to nothing
        EXPECT_EQ(KeyCombo::keyName(39), QStringLiteral("?"));      // a dead key: the layout gives none
        EXPECT_EQ(KeyCombo::keyName(0x10009), QStringLiteral("?")); // beyond 16 bits
    }
    // The test program's null backend: a keyboard whose keys have no names. Named keys need none.
    EXPECT_EQ(KeyCombo::keyName(9), QStringLiteral("?"));
    EXPECT_EQ(KeyCombo::keyName(49), QStringLiteral("Space"));
}

TEST(KeyCombo, RecordingNeedsAtLeastOneModifier)
{
    // Key code 0 is an ordinary key and must not be taken for a missing one.
    EXPECT_EQ(KeyCombo::fromEvent(0, Qt::ShiftModifier), (KeyCombo{0, CarbonModifier::shift}));
    EXPECT_EQ(KeyCombo::fromEvent(9, Qt::NoModifier), std::nullopt);
    EXPECT_EQ(KeyCombo::fromEvent(9, Qt::KeypadModifier | Qt::GroupSwitchModifier), std::nullopt);
    // Meta 0x100, Shift 0x200, Alt 0x800 and Control 0x1000 add up to 0x1b00.
    EXPECT_EQ(KeyCombo::fromEvent(9, Qt::MetaModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier),
              (KeyCombo{9, 0x1b00}));
    // Control is control, not command: Ctrl+Shift+V stays the terminals' paste.
    EXPECT_EQ(KeyCombo::fromEvent(9, Qt::ControlModifier | Qt::ShiftModifier),
              (KeyCombo{9, CarbonModifier::control | CarbonModifier::shift}));
}

TEST(KeyCombo, KeyEventPositionComesFromTheBackend)
{
    FakeHotKeys keys;
    keys.scanCodes = {{55, 9}};
    Platform::ScopedInstall<HotKeys> installed(&keys);
    // The 55 is the native scan code, which the fake maps to key code 9; Qt::Key_V plays no part
    // in the result.
    const QKeyEvent v(QEvent::KeyPress, Qt::Key_V, Qt::MetaModifier | Qt::ShiftModifier, 55, 0x76, 0);
    EXPECT_EQ(KeyCombo::fromKeyEvent(v), (KeyCombo{9, kCommandShift}));
    // Scan code 200 is not in the fake's map, so there is nothing to record although a modifier is
    // held.
    const QKeyEvent unknown(QEvent::KeyPress, Qt::Key_V, Qt::MetaModifier, 200, 0, 0);
    EXPECT_EQ(KeyCombo::fromKeyEvent(unknown), std::nullopt);
}

} // namespace
