#include "Modules/Clipboard/ClipItem.h"
#include "support/TestImages.h"

#include <QBuffer>
#include <QTextBoundaryFinder>
#include <QTimeZone>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Gives the entry a fresh id and leaves its optional members unset, which the cases on missing
// text, data and paths rely on.
ClipItem make(ClipItem::Kind kind)
{
    ClipItem item;
    item.id = QUuid::createUuid();
    item.kind = kind;
    return item;
}

ClipItem textItem(ClipItem::Kind kind, const QString& text)
{
    ClipItem item = make(kind);
    item.text = text;
    return item;
}

ClipItem filesItem(const QStringList& paths)
{
    ClipItem item = make(ClipItem::Kind::files);
    item.paths = paths;
    return item;
}

ClipItem imageItem(std::optional<QByteArray> data)
{
    ClipItem item = make(ClipItem::Kind::image);
    item.imageData = std::move(data);
    return item;
}

// The damaged entries are made by replacing exact pieces of this text, so spacing and member order
// matter: if a search string no longer matched, the entry would stay valid and its case would
// fail.
const char* kEntry = R"({"id":"%1","kind":"text","text":"hi","date":12.5,"pinned":false})";

QByteArray history(const QString& entries)
{
    return ('[' + entries + ']').toUtf8();
}

} // namespace

TEST(ClipItem, TitleAndDetail)
{
    using K = ClipItem::Kind;
    struct Case {
        const char* name;
        ClipItem item;
        QString title;
        QString detail;
    };
    // The title is trimmed and its line breaks become spaces, while the character count takes the
    // text as it is: two spaces, hello and two spaces make 9. Counting is by grapheme, so a letter
    // with its accent and a joined family emoji make 2. For files the detail comes from the first
    // path: a.tar.gz gives GZ, its last suffix, and .profile gives nothing, since a leading dot
    // starts no suffix.
    const Case cases[] = {
        {"padded word", textItem(K::text, QStringLiteral("  hello  ")), "hello", "9 characters"},
        {"two lines", textItem(K::text, QStringLiteral("one\ntwo")), "one two", "7 characters"},
        {"one character", textItem(K::text, QStringLiteral("x")), "x", "1 character"},
        {"no text", make(K::text), "", "0 characters"},
        {"graphemes", textItem(K::text, QStringLiteral("e\u0301\U0001F468\u200D\U0001F469\u200D\U0001F467")),
         QStringLiteral("e\u0301\U0001F468\u200D\U0001F469\u200D\U0001F467"), "2 characters"},
        {"link host", textItem(K::link, QStringLiteral("https://example.com/a?b=1")), "https://example.com/a?b=1",
         "example.com"},
        {"link without host", textItem(K::link, QStringLiteral("https://")), "https://", "Link"},
        {"image", imageItem(pngBytes(3, 2)), "Image", "3 \u00D7 2"},
        {"undecodable image", imageItem(QByteArray("not an image")), "Image", "Image"},
        {"image without data", imageItem(std::nullopt), "Image", "Image"},
        {"one document", filesItem({"/tmp/Report.pdf"}), "Report.pdf", "PDF"},
        {"two files", filesItem({"/tmp/a.tar.gz", "/tmp/b.txt"}), "2 items", "GZ"},
        {"folder", filesItem({"/home/me/Projects/"}), "Projects", ""},
        {"hidden file", filesItem({"/home/me/.profile"}), ".profile", ""},
        {"no paths", make(K::files), "0 items", "Files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item.title(), c.title);
        EXPECT_EQ(c.item.detail(), c.detail);
    }
}

// The character count of long texts takes a fast road through plain characters; it must agree with the
// boundary finder on every mix, at every position a run of plain text can end.
TEST(ClipItem, CharacterCountMatchesTheBoundaryFinder)
{
    // Each step to a boundary closes one grapheme, so the number of steps is the count. Empty text
    // skips the loop and gives 0.
    const auto reference = [](const QString& s) {
        qsizetype n = 0;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
        while (!s.isEmpty() && finder.toNextBoundary() != -1)
            ++n;
        return n;
    };
    const QString pieces[] = {
        QStringLiteral("e\u0301"),                         // a combining mark after a plain letter
        QStringLiteral("\r\n"),                            // one cluster
        QStringLiteral("\r\r\n\n"),
        QStringLiteral("\u0600a"),                         // a prepended sign joins the next letter
        QStringLiteral("\u200D\u00A9"),                    // a joiner before a pictograph
        QStringLiteral("\U0001F1E9\U0001F1EA\U0001F1EB"), // flags pair up
        QStringLiteral("\uAC00\u11A8"),                    // Hangul syllable and trailing jamo
        QStringLiteral("\u0915\u094D\u0937"),             // Devanagari conjunct
        QStringLiteral("\n\u0301"),
    };
    for (const QString& piece : pieces) {
        // The piece starts at the beginning, after one letter, around 16 and just past 32, and
        // comes again after 20 more letters, so it is also met at the very end of the text.
        for (int at : {0, 1, 15, 16, 17, 33}) {
            const QString text = QString(at, u'a') + piece + QString(20, u'b') + piece;
            SCOPED_TRACE(text.toStdString());
            ClipItem item = textItem(ClipItem::Kind::text, text);
            // The 20 letters in the middle keep the count above 1, so the plural is right in each
            // case.
            EXPECT_EQ(item.detail(), QStringLiteral("%1 characters").arg(reference(text)));
        }
    }
}

TEST(ClipItem, TitlePrefixOfALongText)
{
    ClipItem item = textItem(ClipItem::Kind::text, QStringLiteral(" \n\tfirst line\nsecond") + QString(5000, u'x'));
    // Leading blanks are skipped before counting and the line break counts as one space: 5 + 1 + 4
    // + 1 + 6 = 17.
    EXPECT_EQ(item.titlePrefix(17), "first line second");
    EXPECT_EQ(item.titlePrefix(100000), item.title());
    // No half of a surrogate pair at the cut.
    item.text = QStringLiteral("ab\U0001F468cd");
    // The emoji takes UTF-16 units 2 and 3, so a cut at 3 would keep its first half; the prefix
    // stops at 2 instead.
    EXPECT_EQ(item.titlePrefix(3), "ab");
    EXPECT_EQ(textItem(ClipItem::Kind::text, "  short  ").titlePrefix(7), "short"); // the whole rest: trimmed
    EXPECT_EQ(imageItem(std::nullopt).titlePrefix(3), "Image");
}

TEST(ClipItem, UrlsAreFileUrlsInOrder)
{
    const ClipItem item = filesItem({"/tmp/b c.txt", "/tmp/a"});
    ASSERT_EQ(item.urls().size(), 2);
    EXPECT_EQ(item.urls().at(0).toString(), "file:///tmp/b c.txt");
    EXPECT_EQ(item.urls().at(1).toLocalFile(), "/tmp/a");
}

TEST(ClipItem, DatesCountFromTheReferenceDate)
{
    EXPECT_EQ(ClipItem::referenceSeconds(QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc())), 0.0);
    ClipItem item;
    // One day is 86400 seconds, and the quarter second becomes 250 milliseconds.
    item.date = 86400.25;
    EXPECT_EQ(item.dateTime(), QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 250), QTimeZone::utc()));
}

TEST(ClipItem, HistoryRoundTripKeepsAbsentMembersAbsent)
{
    ClipItem bare = make(ClipItem::Kind::text);
    bare.date = 725846400.123456;
    ClipItem full = make(ClipItem::Kind::image);
    full.imageData = pngBytes(2, 2);
    full.imageType = QStringLiteral("public.png");
    full.paths = QStringList{"/x"};
    full.text = QStringLiteral("é \"quoted\"\n");
    full.appName = QStringLiteral("Editor");
    full.pinned = true;
    full.date = -3.5;

    const QByteArray bytes = ClipItem::encodeHistory({bare, full});
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.contains("null"));

    // Read by another parser than ours.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_TRUE(doc.isArray());
    const QJsonArray j = doc.array();
    EXPECT_EQ(j[0].toObject().size(), 4); // id, kind, date, pinned
    EXPECT_EQ(j[0]["id"].toString(), bare.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(j[0]["date"].toDouble(), bare.date);
    EXPECT_TRUE(bytes.contains(R"("date":725846400.123456)")) << "stored as a real";
    EXPECT_EQ(j[1]["imageData"].toString(), QString::fromLatin1(full.imageData->toBase64()));

    const auto back = ClipItem::decodeHistory(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (QList<ClipItem>{bare, full}));
    EXPECT_FALSE(back->at(0).text.has_value());
    EXPECT_FALSE(back->at(0).appName.has_value());
    EXPECT_EQ(ClipItem::encodeHistory({}), "[]");
}

TEST(ClipItem, TheHistoryHasItsExactForm)
{
    // Compact, members sorted by name, the image's Base64 last; dates always with a point or an exponent.
    const double dates[] = {700000000.0, 725846400.123456, -0.0, 1e-7, 1e16};
    QList<ClipItem> items;
    for (int i = 0; i < 5; ++i) {
        ClipItem c;
        c.id = QUuid(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950%1").arg(i));
        c.date = dates[i];
        c.pinned = i == 1;
        items.append(c);
    }
    items[0].text = QString::fromUtf8("q\" b\\ s/ \t\n\x01 \xC3\xA9 \xF0\x9F\x98\x80");
    items[0].appName = QStringLiteral("Editor");
    items[1].kind = ClipItem::Kind::link;
    items[1].text = QStringLiteral("https://example.org/a?b=c");
    items[2].kind = ClipItem::Kind::files;
    items[2].paths = QStringList{"/a/b", "/c d"};
    items[3].kind = ClipItem::Kind::image;
    items[3].imageData = QByteArray("\x89PNG", 4);
    items[3].imageType = QStringLiteral("public.png");
    items[3].appName = QStringLiteral("Viewer");
    items[4].kind = ClipItem::Kind::files;
    items[4].paths = QStringList{};
    items[4].text = QString("");
    const QByteArray text = ClipItem::encodeHistory(items);
    EXPECT_EQ(text, QByteArray(
        "[{\"appName\":\"Editor\",\"date\":700000000.0,\"id\":\"0F8FAD5B-D9CB-469F-A165-708677289500\",\"kind\":\"text\",\"pinned\":false,\"text\":\"q\\\" b\\\\ s/ \\t\\n\\u0001 é 😀\"},"
        "{\"date\":725846400.123456,\"id\":\"0F8FAD5B-D9CB-469F-A165-708677289501\",\"kind\":\"link\",\"pinned\":true,\"text\":\"https://example.org/a?b=c\"},"
        "{\"date\":-0.0,\"id\":\"0F8FAD5B-D9CB-469F-A165-708677289502\",\"kind\":\"files\",\"paths\":[\"/a/b\",\"/c d\"],\"pinned\":false},"
        "{\"appName\":\"Viewer\",\"date\":1e-07,\"id\":\"0F8FAD5B-D9CB-469F-A165-708677289503\",\"imageType\":\"public.png\",\"kind\":\"image\",\"pinned\":false,\"imageData\":\"iVBORw==\"},"
        "{\"date\":1e+16,\"id\":\"0F8FAD5B-D9CB-469F-A165-708677289504\",\"kind\":\"files\",\"paths\":[],\"pinned\":false,\"text\":\"\"}]"))
        << text.toStdString();
    EXPECT_EQ(ClipItem::decodeHistory(text), items);
}

TEST(ClipItem, DecodingTakesTheArrayWhole)
{
    const QString id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    const QString good = QString::fromLatin1(kEntry).arg(id.toUpper());
    struct Case {
        const char* name;
        QByteArray file;
        bool ok;
    };
    // Searching for the quoted word text with its trailing comma hits the value of kind and not
    // the member name, which is followed by a colon. A null optional and an unknown member are
    // accepted, but a wrong type in a known one is not.
    const Case cases[] = {
        {"lower-case id", history(QString::fromLatin1(kEntry).arg(id)), true},
        {"null optionals and unknown members",
         history(QString::fromLatin1(R"({"id":"%1","kind":"files","paths":null,"text":null,"appName":null,)"
                                     R"("imageData":null,"imageType":null,"date":3,"pinned":true,"extra":[1]})")
                     .arg(id)),
         true},
        {"empty array", "[]", true},
        {"braced id", history(QString::fromLatin1(kEntry).arg('{' + id + '}')), false},
        {"id without hyphens", history(QString::fromLatin1(kEntry).arg(QString(id).remove(u'-'))), false},
        {"unknown kind after a good entry",
         history(good + ',' + QString::fromLatin1(kEntry).arg(id).replace("\"text\",", "\"note\",")), false},
        {"pinned as a number", history(QString(good).replace("false", "1")), false},
        {"date as a string", history(QString(good).replace("12.5", "\"12.5\"")), false},
        {"missing date", history(QString(good).replace(",\"date\":12.5", "")), false},
        {"text as a number", history(QString(good).replace("\"hi\"", "5")), false},
        {"path that is not a string",
         history(QString(good).replace("\"text\":\"hi\"", "\"paths\":[\"/a\",2]")), false},
        {"bad Base64", history(QString(good).replace("\"text\":\"hi\"", "\"imageData\":\"**\"")), false},
        {"not an array", good.toUtf8(), false},
        {"entry not an object", "[1]", false},
        {"not JSON", "[{", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClipItem::decodeHistory(c.file).has_value(), c.ok) << c.file.constData();
    }
    const auto lower = ClipItem::decodeHistory(history(QString::fromLatin1(kEntry).arg(id)));
    ASSERT_TRUE(lower && lower->size() == 1);
    EXPECT_EQ(lower->at(0).id, QUuid::fromString(id));
}

TEST(ClipItem, LargeImagesDecodeAndAreWrittenBackAsTheSameText)
{
    // Images large enough to be decoded after the file was read and to be written in several pieces, of
    // every length modulo three.
    QList<ClipItem> items;
    for (int extra = 0; extra < 3; ++extra) {
        QByteArray bytes(200 * 1024 + extra, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 131 + extra) & 0xFF);
        ClipItem item = imageItem(bytes);
        item.imageType = QStringLiteral("public.png");
        items.append(item);
    }
    items.append(textItem(ClipItem::Kind::text, QStringLiteral("between")));
    const QByteArray file = ClipItem::encodeHistory(items);
    for (const ClipItem& item : items) {
        if (item.imageData) {
            EXPECT_TRUE(file.contains(",\"imageData\":\"" + item.imageData->toBase64() + "\"}"));
        }
    }

    const auto back = ClipItem::decodeHistory(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, items);
    EXPECT_EQ(ClipItem::encodeHistory(*back), file);
    QList<ClipItem> fewer = *back;
    fewer.removeFirst();
    EXPECT_EQ(ClipItem::decodeHistory(ClipItem::encodeHistory(fewer)), fewer);

    // Text without padding still reads (by the slower decoder); a bad character late in a long one fails.
    const QByteArray padded = items.at(0).imageData->toBase64();
    ASSERT_TRUE(padded.endsWith('='));
    QByteArray unpadded = file;
    unpadded.replace(padded, QByteArray(padded).replace('=', ""));
    const auto lenient = ClipItem::decodeHistory(unpadded);
    ASSERT_TRUE(lenient);
    EXPECT_EQ(lenient->at(0).imageData, items.at(0).imageData);
    QByteArray broken = file;
    broken[file.indexOf(padded) + padded.size() - 100] = '*';
    EXPECT_FALSE(ClipItem::decodeHistory(broken));
}
