/*
 * Checks a list of recently used files that is held in memory and stored as JSON bytes under one
 * key of the defaults. The tests change it by recording, removing and clearing, then compare the
 * items with the bytes in the store. A second object built on the same store and key stands for a
 * restart. Some tests put a value straight into the store before building the list, to see what
 * loading accepts and that loading alone writes nothing.
 */
#include "FakeClock.h"
#include "MemoryDefaults.h"
#include "Core/Motion.h"
#include "Services/RecentFiles.h"
#include "Utilities/ReferenceDate.h"

#include <QSignalSpy>

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("imageInfo.recents");

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// The JSON is put together by hand, so loading is tested apart from the class's own writer. In
// "%2.5" the placeholder is %2 and ".5" is plain text: entry 3 gets the date 800000003.5, a
// fraction that must survive loading.
QByteArray storedList(int count)
{
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            json += ',';
        json += QStringLiteral(R"({"path":"/f/%1.png","name":"%1.png","summary":"1 × 1 · PNG","date":%2.5})")
                    .arg(i)
                    .arg(800000000 + i)
                    .toUtf8();
    }
    return json + "]";
}

QStringList paths(const RecentFiles& recents)
{
    QStringList out;
    for (const RecentFile& f : recents.items())
        out.append(f.path);
    return out;
}

class RecentFilesTest : public ::testing::Test {
protected:
    MemoryDefaults defaults;
    FakeClock clock;
};

TEST_F(RecentFilesTest, RecordPutsTheFileFirstOncePerPathAndKeepsTheLimit)
{
    RecentFiles recents(defaults, clock, kKey);
    recents.record(fileUrl("/a/one.png"), "1 × 1 · PNG");
    clock.advance(1.25);
    recents.record(fileUrl("/a/two.png"), "2 × 2 · PNG");
    clock.advance(1);
    recents.record(fileUrl("/a/one.png"), "3 × 3 · JPEG");
    ASSERT_EQ(paths(recents), (QStringList{"/a/one.png", "/a/two.png"}));
    const RecentFile& first = recents.items().first();
    EXPECT_EQ(first.name, "one.png");
    EXPECT_EQ(first.summary, "3 × 3 · JPEG");
    // The second recording of the path replaces the first one's date as well as its summary: the
    // clock stands 2.25 s (1.25 + 1) after the first call.
    EXPECT_DOUBLE_EQ(first.date, ReferenceDate::seconds(clock.wallNow()));

    // With the two files above, 23 paths have been recorded. The newest 20 stay, /b/20 down to
    // /b/1, so /b/0 and both /a files fall off the end.
    for (int i = 0; i < 21; ++i)
        recents.record(fileUrl(QStringLiteral("/b/%1.png").arg(i)), "s");
    EXPECT_EQ(recents.items().size(), 20);
    EXPECT_EQ(recents.items().first().path, "/b/20.png");
    EXPECT_EQ(recents.items().last().path, "/b/1.png");
    const QJsonDocument stored = QJsonDocument::fromJson(defaults.values.value(kKey).toByteArray());
    EXPECT_EQ(stored.array().size(), 20);
}

TEST_F(RecentFilesTest, PathsComeFromTheUrlDecodedAndWithoutTrailingSlash)
{
    RecentFiles recents(defaults, clock, kKey);
    // The "%23" must be decoded to "#" as part of the path; written plainly in a URL, that
    // character would start a fragment.
    recents.record(QUrl("file:///tmp/My%20Photos/a%23b.png"), "s");
    // With its trailing slash left on, the path would have nothing after the last slash to serve
    // as a name.
    recents.record(QUrl("file:///tmp/folder/"), "s");
    EXPECT_EQ(recents.items().at(1).path, "/tmp/My Photos/a#b.png");
    EXPECT_EQ(recents.items().at(1).name, "a#b.png");
    EXPECT_EQ(recents.items().at(0).path, "/tmp/folder");
    EXPECT_EQ(recents.items().at(0).name, "folder");
}

TEST_F(RecentFilesTest, StoresMembersInOrderAsBytes)
{
    RecentFiles recents(defaults, clock, kKey);
    recents.record(fileUrl("/a/\"quoted\"\n.png"), "640 × 480 · JPEG");
    const QVariant stored = defaults.values.value(kKey);
    ASSERT_EQ(Defaults::kindOf(stored), Defaults::Kind::Bytes);
    const QByteArray json = stored.toByteArray();
    // Seventeen significant digits are enough to read any double back unchanged, which the
    // comparison after the reload depends on.
    const QString date = QString::number(ReferenceDate::seconds(clock.wallNow()), 'g', 17);
    // The exact text is compared, so the member order counts. QJsonObject sorts its members by
    // name and would put date first. In the raw string the backslashes are JSON escapes, while the
    // recorded path holds a real quote and a real line break.
    EXPECT_EQ(QString::fromUtf8(json),
              QStringLiteral(R"([{"path":"/a/\"quoted\"\n.png","name":"\"quoted\"\n.png","summary":"640 × 480 · JPEG","date":%1}])")
                  .arg(date));

    RecentFiles reloaded(defaults, clock, kKey);
    EXPECT_EQ(reloaded.items(), recents.items());
}

TEST_F(RecentFilesTest, LoadsAStoredListAsItIs)
{
    defaults.values.insert(kKey, storedList(25));
    RecentFiles recents(defaults, clock, kKey);
    // The limit of 20 is not applied on loading, so all 25 entries stay until the next recording
    // trims the list.
    EXPECT_EQ(recents.items().size(), 25);
    EXPECT_DOUBLE_EQ(recents.items().at(3).date, 800000003.5);
    EXPECT_EQ(defaults.writeCount(), 0);
    recents.record(fileUrl("/new.png"), "s");
    EXPECT_EQ(recents.items().size(), 20);

    // Other members are ignored and the four may come in any order; a path held twice is kept twice,
    // and remove() drops both by path alone.
    defaults.values.insert(kKey, QByteArray(R"([{"date":1,"summary":"s","name":"x","path":"/x","extra":[1]},)"
                                            R"({"path":"/x","name":"x","summary":"t","date":2}])"));
    RecentFiles twice(defaults, clock, kKey);
    ASSERT_EQ(twice.items().size(), 2);
    twice.remove(RecentFile{"/x", "other", "other", 99});
    EXPECT_TRUE(twice.items().isEmpty());
    EXPECT_EQ(defaults.values.value(kKey).toByteArray(), "[]");
}

TEST_F(RecentFilesTest, AnUnreadableStoredValueIsAnEmptyListAndIsNotWrittenBack)
{
    // One bad entry spoils the whole list: in the fourth value the first entry is sound, and still
    // nothing is loaded.
    const QVariant bad[] = {
        QByteArray(R"([{"path":"/x","name":"x","summary":"s"}])"),           // no date
        QByteArray(R"([{"path":"/x","name":"x","summary":"s","date":"1"}])"), // date as a string
        QByteArray(R"([{"path":1,"name":"x","summary":"s","date":1}])"),
        QByteArray(R"([{"path":"/x","name":"x","summary":"s","date":1},[]])"),
        QByteArray(R"({"path":"/x"})"),
        QByteArray("[{"),
        QByteArray(),
        QVariant(QStringLiteral("[]")), // text, not bytes
        QVariant(qlonglong(3)),
    };
    for (const QVariant& value : bad) {
        SCOPED_TRACE(value.toString().toStdString());
        defaults.values.insert(kKey, value);
        // Drops the writes logged by the previous round's recording, so that the count below
        // speaks for loading alone. Putting a value directly into the store is not counted as a
        // write.
        defaults.writes.clear();
        RecentFiles recents(defaults, clock, kKey);
        EXPECT_TRUE(recents.items().isEmpty());
        EXPECT_EQ(defaults.writeCount(), 0);
        EXPECT_EQ(defaults.values.value(kKey), value);

        // The first change replaces it, keeping the damaged value beside.
        recents.record(fileUrl("/f/new.png"), "1 × 1 · PNG");
        EXPECT_EQ(defaults.values.value(StoredValueSlot::unreadableKey(kKey)), value);
        EXPECT_EQ(paths(recents), QStringList{"/f/new.png"});
        // Without this, the copy set aside in one round would still be there in the next and could
        // hide a missing one.
        defaults.values.remove(StoredValueSlot::unreadableKey(kKey));
    }
}

TEST_F(RecentFilesTest, ClearStoresTheEmptyArrayAndChangesAreAnimated)
{
    RecentFiles recents(defaults, clock, kKey);
    std::vector<std::optional<Motion::Animation>> seen;
    // The animation is read while the notice is being delivered, so each entry belongs to the
    // change that caused it. Recording and removing use the quick one, clearing the glide.
    QObject::connect(&recents, &RecentFiles::itemsChanged, [&] { seen.push_back(Motion::currentAnimation()); });
    recents.record(fileUrl("/a.png"), "s");
    recents.remove(recents.items().first());
    recents.record(fileUrl("/a.png"), "s");
    recents.clear();
    EXPECT_EQ(defaults.values.value(kKey).toByteArray(), "[]");
    EXPECT_EQ(seen, (std::vector<std::optional<Motion::Animation>>{Motion::quick(), Motion::quick(), Motion::quick(),
                                                                   Motion::glide()}));
    // A change that changes nothing is still persisted, without a notice.
    defaults.writes.clear();
    // The list is already empty, so both calls leave it as it was: two more writes under the key,
    // but still only the four notices from before.
    recents.clear();
    recents.remove(RecentFile{"/none", "", "", 0});
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(defaults.writes, (QStringList{kKey, kKey}));
    RecentFiles reloaded(defaults, clock, kKey);
    EXPECT_TRUE(reloaded.items().isEmpty());
}

} // namespace
