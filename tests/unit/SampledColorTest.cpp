/*
 * Checks a colour of three doubles in its text forms, its equality and its JSON form. Components
 * are stored as given; rounding and clamping happen on the way out to text, so two unequal colours
 * can share one hex string. JSON carries full doubles and reads back equal, while infinity and
 * NaN, which JSON can't express, leave the encoder without a result. A list is read or written
 * whole or not at all.
 */
#include "Modules/Color/SampledColor.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(SampledColor, FormsTable)
{
    struct Case {
        SampledColor color;
        std::array<int, 3> rgb255;
        const char* hex;
        const char* rgb;
        const char* hsl;
    };
    // For the second row the maximum is 0.6 and the minimum 0.2: lightness 0.8 / 2 = 40%,
    // saturation 0.4 / 0.8 = 50%, hue ((0.2 - 0.4) / 0.4 + 4) * 60 = 210. Greys have no hue and
    // give 0.
    const Case cases[] = {
        {{1.0, 0.5, 0.0}, {255, 128, 0}, "#FF8000", "255, 128, 0", "30°, 100%, 50%"}, // 127.5 rounds up
        {{0.2, 0.4, 0.6}, {51, 102, 153}, "#336699", "51, 102, 153", "210°, 50%, 40%"},
        {{1.0, 0.0, 0.002}, {255, 0, 1}, "#FF0001", "255, 0, 1", "360°, 100%, 50%"}, // 359.88° reads 360
        {{0.5, 0.5, 0.5}, {128, 128, 128}, "#808080", "128, 128, 128", "0°, 0%, 50%"},
        {{0.0, 0.0, 0.0}, {0, 0, 0}, "#000000", "0, 0, 0", "0°, 0%, 0%"},
        {{1.0, 1.0, 1.0}, {255, 255, 255}, "#FFFFFF", "255, 255, 255", "0°, 0%, 100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(c.color.rgb255(), c.rgb255);
        EXPECT_EQ(c.color.hex(), QString::fromUtf8(c.hex));
        EXPECT_EQ(c.color.id(), QString::fromUtf8(c.hex));
        EXPECT_EQ(c.color.rgbString(), QString::fromUtf8(c.rgb));
        EXPECT_EQ(c.color.hslString(), QString::fromUtf8(c.hsl));
    }
}

TEST(SampledColor, HueTiesAndChannels)
{
    // Two channels at the maximum: the earlier of r, g, b decides.
    EXPECT_DOUBLE_EQ((SampledColor{1, 1, 0}.hsl()[0]), 60);
    // Green decides: ((1 - 0) / 1 + 2) * 60 = 180. The extra parentheses keep the commas inside
    // the braces from splitting the macro's arguments.
    EXPECT_DOUBLE_EQ((SampledColor{0, 1, 1}.hsl()[0]), 180);
    EXPECT_DOUBLE_EQ((SampledColor{0, 0, 1}.hsl()[0]), 240);
    // Lightness above one half uses the other saturation formula.
    const auto [h, s, l] = SampledColor{1.0, 0.8, 0.8}.hsl();
    EXPECT_DOUBLE_EQ(h, 0);
    // 0.2 / (2 - 1.0 - 0.8) = 1, inexact in doubles, hence the tolerance. The formula for darker
    // colours would give 0.2 / 1.8, about 0.11.
    EXPECT_NEAR(s, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(l, 0.9);
}

TEST(SampledColor, ExactEqualityAndHash)
{
    const SampledColor a{0.5, 0.5, 0.5};
    // Too small a step to show in hex, as both values round to 128.
    const SampledColor b{0.50000001, 0.5, 0.5};
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id(), b.id()); // the same hex form, two colours
    EXPECT_EQ(qHash(a), qHash(SampledColor{0.5, 0.5, 0.5}));
    EXPECT_EQ((QSet<SampledColor>{a, b, a}.size()), 2);
}

TEST(SampledColor, OutOfRangeComponentsClampOnlyInTheTextForms)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        SampledColor color;
        const char* hex;
        const char* rgb;
        const char* hsl;
    };
    // The first row is clamped to 1, 0, 0.5 before its hue is worked out: (0 - 0.5) / 1 * 60 =
    // -30, which becomes 330. NaN counts as 0.
    const Case cases[] = {
        {"huge", {1e20, -3, 0.5}, "#FF0080", "255, 0, 128", "330°, 100%, 50%"},
        {"slightly above", {1.002, 0, 0}, "#FF0000", "255, 0, 0", "0°, 100%, 50%"},
        {"infinite", {inf, -inf, 0}, "#FF0000", "255, 0, 0", "0°, 100%, 50%"},
        {"not a number", {nan, 0, 0}, "#000000", "0, 0, 0", "0°, 0%, 0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.color.hex(), QString::fromUtf8(c.hex));
        EXPECT_EQ(c.color.rgbString(), QString::fromUtf8(c.rgb));
        EXPECT_EQ(c.color.hslString(), QString::fromUtf8(c.hsl));
    }
    // The integer form itself is not clamped; beyond the integer range it saturates.
    EXPECT_EQ((SampledColor{1.002, -0.01, 1e20}.rgb255()), (std::array<int, 3>{256, -3, INT_MAX}));
    // Stored values stay as read.
    EXPECT_EQ((SampledColor{1e20, -3, 0.5}.r), 1e20);
}

TEST(SampledColor, JsonWritesMembersInOrderAndReadsBack)
{
    const SampledColor c{1.0, 0.1, 1.0 / 3.0};
    const auto json = c.toJson();
    ASSERT_TRUE(json);
    // The digits of 1/3 are left open here; the equality after reading back shows that enough of
    // them are written.
    EXPECT_TRUE(json->startsWith("{\"r\":1,\"g\":0.1,\"b\":0.333"));
    const auto list = SampledColor::decodeList("[" + *json + "]");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1);
    EXPECT_EQ(list->first(), c); // full doubles, unrounded
    EXPECT_EQ(SampledColor::encodeList({c, SampledColor{}}), "[" + *json + ",{\"r\":0,\"g\":0,\"b\":0}]");
    EXPECT_EQ(SampledColor::encodeList({}), QByteArray("[]"));
    EXPECT_FALSE((SampledColor{std::numeric_limits<double>::infinity(), 0, 0}.toJson()));
    // c encodes on its own, but one NaN beside it leaves the whole list without a result.
    EXPECT_FALSE(SampledColor::encodeList({c, SampledColor{std::nan(""), 0, 0}}));
}

TEST(SampledColor, JsonReadRules)
{
    struct Case {
        const char* name;
        const char* bytes;
        bool reads;
    };
    // Each of r, g and b must be present and a number; a numeric string or a null is not
    // converted.
    const Case cases[] = {
        {"order free, extra members ignored", R"([{"b":0.6,"x":"y","g":0.4,"r":0.2}])", true},
        {"integers are numbers", R"([{"r":1,"g":0,"b":0}])", true},
        {"empty array", "[]", true},
        {"a member missing", R"([{"r":1,"g":0}])", false},
        {"a string", R"([{"r":"1","g":0,"b":0}])", false},
        {"a null", R"([{"r":null,"g":0,"b":0}])", false},
        {"one bad element fails all", R"([{"r":1,"g":0,"b":0},{"r":1,"g":0}])", false},
        {"not an array", R"({"r":1,"g":0,"b":0})", false},
        {"an element not an object", "[1]", false},
        {"not JSON", "#FF0000", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SampledColor::decodeList(QByteArray(c.bytes)).has_value(), c.reads) << c.name;
    const auto read = SampledColor::decodeList(R"([{"b":0.6,"x":"y","g":0.4,"r":0.2}])");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->first(), (SampledColor{0.2, 0.4, 0.6}));
}
