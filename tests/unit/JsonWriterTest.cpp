/*
 * Checks the JSON writer, the strict UUID parser and the conversion of dates to seconds since
 * 2001, each on plain values without a shared fixture. Written JSON is compared literally where
 * member order and spacing matter, and read back through Qt's parser where the value matters. Bad
 * input has to show in the result: ok() is false, the optional is empty or the date is invalid.
 */
#include "Platform/JsonWriter.h"
#include "Utilities/ReferenceDate.h"
#include "Utilities/StrictUuid.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(JsonWriterTest, WritesMembersInTheGivenOrderCompactly)
{
    JsonWriter w;
    w.beginArray();
    w.beginObject().member(u"z", 1).member(u"a", true).key(u"list").beginArray().value(u"x").null().endArray().endObject();
    w.beginObject().endObject();
    w.endArray();
    // Asked after the last endArray(), because a text with an open container is not ok either.
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.text(), R"([{"z":1,"a":true,"list":["x",null]},{}])");
}

TEST(JsonWriterTest, StringsAndNumbersReadBackExactly)
{
    const QString texts[] = {u"plain"_qs, u"quote \" backslash \\ slash /"_qs, u"tab\tnew\nline\x01\x1f"_qs,
                             u"× · é 😀"_qs, QString(QChar(0xD800)) /* unpaired surrogate */};
    // 0.1 + 0.2 is 0.30000000000000004 as a double and needs all 17 digits; a writer that rounds
    // to fewer would read back as another number.
    const double numbers[] = {0, -0.5, 787654321.123456, 1e-300, 1.7976931348623157e308, 0.1 + 0.2};
    for (const QString& t : texts) {
        JsonWriter w;
        w.value(t);
        // Read by another parser than ours, inside an array (a document is an array or an object).
        const QString back = QJsonDocument::fromJson("[" + w.text() + "]").array().at(0).toString();
        // A lone surrogate has no UTF-8 form, so it cannot come back unchanged and just the length
        // of its replacement is compared.
        if (t.size() == 1 && t[0].isSurrogate())
            EXPECT_EQ(back.size(), 1); // replaced, and still valid UTF-8
        else
            EXPECT_EQ(back, t);
    }
    for (double d : numbers) {
        JsonWriter w;
        w.value(d);
        EXPECT_EQ(QJsonDocument::fromJson("[" + w.text() + "]").array().at(0).toDouble(), d) << w.text().constData();
    }
}

TEST(JsonWriterTest, NumbersJsonCannotHoldFailTheText)
{
    for (double d : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        JsonWriter w;
        w.beginArray().value(d).endArray();
        EXPECT_FALSE(w.ok());
    }
    JsonWriter unclosed;
    unclosed.beginObject();
    EXPECT_FALSE(unclosed.ok());
}

TEST(StrictUuidTest, OnlyTheCanonicalFormIsAUuid)
{
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"6F1C2E3A-9B4D-4C5E-8F70-0123456789AB", true},
        {"6f1c2e3a-9b4d-4c5e-8f70-0123456789ab", true},
        {"6f1C2e3A-9b4D-4c5E-8f70-0123456789aB", true},
        {"{6F1C2E3A-9B4D-4C5E-8F70-0123456789AB}", false},
        {"6F1C2E3A9B4D4C5E8F700123456789AB", false},
        {"6F1C2E3A-9B4D-4C5E-8F70-0123456789A", false},
        {"6F1C2E3A-9B4D-4C5E-8F70-0123456789ABC", false},
        {"6F1C2E3A-9B4D-4C5E-8F7-00123456789AB", false},
        {"6F1C2E3G-9B4D-4C5E-8F70-0123456789AB", false},
        {" 6F1C2E3A-9B4D-4C5E-8F70-0123456789A", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrictUuid::isCanonical(std::string_view(c.text)), c.ok);
        const auto parsed = StrictUuid::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed.has_value(), c.ok);
        if (parsed) {
            // The canonical form is upper case, so the lower and mixed case rows come back
            // upper-cased, not as they were typed.
            EXPECT_EQ(StrictUuid::canonical(*parsed), QString::fromLatin1(c.text).toUpper());
        }
    }
    // A non-Latin character in the place of a digit.
    EXPECT_FALSE(StrictUuid::parse(u"6F1C2E3A-9B4D-4C5E-8F70-0123456789A\u0661"));
}

TEST(ReferenceDateTest, SecondsSince2001)
{
    const QDateTime start(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(ReferenceDate::seconds(start), 0.0);
    EXPECT_EQ(ReferenceDate::seconds(start.addMSecs(1500)), 1.5);
    EXPECT_EQ(ReferenceDate::dateTime(-1.5), start.addMSecs(-1500));
    // 1e300 seconds do not fit the 64-bit millisecond count of a QDateTime, so the result has to
    // be invalid instead of a wrapped date.
    EXPECT_FALSE(ReferenceDate::dateTime(1e300).isValid());
}

} // namespace
