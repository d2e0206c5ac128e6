#include "MemoryDefaults.h"
#include "Modules/Assets/AssetsModuleView.h"
#include "Services/SettingsStore.h"
#include "Utilities/ReferenceDate.h"
#include "Utilities/StrictUuid.h"
#include "support/FakeShelf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class AssetShelfTest : public ::testing::Test {
protected:
    // A fixed wall time makes the addedAt stamps of new items predictable.
    AssetShelfTest() : settings(defaults)
    {
        env.clock.setWallNow(QDateTime(QDate(2026, 12, 19), QTime(8, 0), Qt::UTC));
    }

    // Creates missing parent folders as well, so a name such as "Music/song.wav" works. The file
    // is closed when f goes out of scope, before the caller uses the path.
    QString makeFile(const QString& name, const QByteArray& bytes = "x")
    {
        const QString path = files.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString makeFolder(const QString& name)
    {
        const QString path = files.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    static QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }
    // File names in shelf order, without the temporary folder's path, so that expectations stay
    // short.
    QStringList paths() const
    {
        QStringList out;
        for (const ShelfItem& i : env_shelf().items())
            out.append(QFileInfo(i.path).fileName());
        return out;
    }
    AssetShelfService& shelf() { return env.shelf(); }
    // Lets const helpers such as paths() reach the shelf, since FakeShelf hands it out through a
    // non-const call.
    const AssetShelfService& env_shelf() const { return const_cast<FakeShelf&>(env).shelf(); }
    QByteArray onDisk() const
    {
        // The marker keeps a file that cannot be opened apart from one that is empty.
        QFile f(env.shelfPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Counts finished and waiting writes together, so the number is the same before and after
    // settle().
    int writes() const { return env.background.writesDone(env.shelfPath()) + env.background.pendingWrites(env.shelfPath()); }

    // The order matters: settings is built from defaults, and env from settings.
    MemoryDefaults defaults;
    SettingsStore settings;
    FakeShelf env{settings};
    QTemporaryDir files;
};

} // namespace

TEST_F(AssetShelfTest, OneDropPutsTheLastFileFirstAndSavesOnce)
{
    const QString a = makeFile("a.txt"), b = makeFile("b.txt"), c = makeFile("c.txt");
    shelf().add({url(a), url(b), url(c)});
    // Each file of the drop goes to the front in turn: a, then b a, then c b a. The haptic and the
    // write belong to the drop as a whole, so both count one and not three.
    EXPECT_EQ(paths(), (QStringList{"c.txt", "b.txt", "a.txt"}));
    EXPECT_EQ(env.haptics.count, 1);
    EXPECT_EQ(writes(), 1);
    // The write is still waiting until here; reading the disk earlier would not find the list.
    env.settle();
    const auto stored = ShelfItem::decodeList(onDisk());
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, shelf().items());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(env.shelfPath()).constData(), &st), 0);
    // The mask drops the file type bits. The list names the user's files, so it must be readable
    // and writable by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // About 7.9e8 seconds since 2001 in late 2026, as a number.
    EXPECT_NEAR(stored->first().addedAt, ReferenceDate::seconds(env.clock.wallNow()), 1e-3);
    EXPECT_GT(stored->first().addedAt, 7.8e8);
}

TEST_F(AssetShelfTest, WhatIsNotNewOrNotThereIsSkippedWithoutHapticOrWrite)
{
    const QString song = makeFile("Music/song.wav");
    shelf().add({url(song)});
    // Adding the song has already caused a haptic and a write, so the cases below compare with
    // these counts and not with zero.
    const int hapticsBefore = env.haptics.count;
    const int writesBefore = writes();

    // A non-UTF-8 name: the URL names bytes that no QString round trip can give back.
    const QByteArray rawDir = QFile::encodeName(files.path());
    // The bytes ff and fe never occur in valid UTF-8. The file is made with the system call
    // because QFile takes its name as a QString.
    const QByteArray rawName = rawDir + "/bad-\xff\xfe.txt";
    const int fd = ::open(rawName.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QUrl badUrl = QUrl::fromEncoded("file://" + QUrl::toPercentEncoding(QString::fromLatin1(rawDir), "/") +
                                          "/bad-%FF%FE.txt");

    const struct {
        const char* name;
        QList<QUrl> urls;
    } cases[] = {
        {"already on the shelf", {url(song)}},
        {"the same path through ..", {url(files.filePath("Music/../Music/song.wav"))}},
        {"nothing there", {url(files.filePath("gone.wav"))}},
        {"not a file URL", {QUrl(QStringLiteral("https://example.invalid/a.png"))}},
        {"an empty list", {}},
        {"a name that is not UTF-8", {badUrl}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shelf().add(c.urls);
        // The song added at the start stays the single item after each refused drop.
        EXPECT_EQ(shelf().items().size(), 1);
        EXPECT_EQ(env.haptics.count, hapticsBefore);
        EXPECT_EQ(writes(), writesBefore);
    }
    ::unlink(rawName.constData()); // QTemporaryDir cannot remove a name it cannot decode

    // Twice in one drop counts once; the stored path is the standardized one.
    const QString other = makeFile("Music/other.wav");
    // Both URLs lead to the same file, one of them through "./". One new item joins the song,
    // which makes two.
    shelf().add({url(files.filePath("Music/./other.wav")), url(other)});
    ASSERT_EQ(shelf().items().size(), 2);
    EXPECT_EQ(shelf().items().first().path, other);
}

TEST_F(AssetShelfTest, AudioIsJudgedByNameAndNeverForAFolder)
{
    const QString folder = makeFolder("x.mp3");
    const QString m4a = makeFile("song.m4a");
    const struct {
        QString path;
        bool audio;
    } cases[] = {
        {folder, false},
        {m4a, true},
        {makeFile("photo.png"), false},
        {makeFile("notes"), false},
        {files.filePath("deleted.m4a"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ((ShelfItem{QUuid::createUuid(), c.path, 0}.isAudio(QFileInfo(c.path).isDir())), c.audio);
    }
}

TEST_F(AssetShelfTest, RemovingThePlayingItemStopsItsPreviewOnly)
{
    const QString a = makeFile("a.wav"), b = makeFile("b.wav");
    shelf().add({url(a), url(b)});
    // The last file of a drop comes first, so b is at 0 and a at 1. Both are copied before the
    // removals shift the positions.
    const ShelfItem itemA = shelf().items().at(1);
    const ShelfItem itemB = shelf().items().at(0);

    env.preview.toggle(url(a));
    shelf().remove(itemB); // another file: the preview goes on
    EXPECT_EQ(env.preview.playingPath(), a);
    shelf().remove(itemA);
    EXPECT_EQ(env.preview.playingPath(), std::nullopt);
    EXPECT_TRUE(shelf().items().isEmpty());

    // Clearing stops any preview, also one that did not come from the shelf.
    const QString elsewhere = makeFile("inspector.wav");
    env.preview.toggle(url(elsewhere));
    shelf().clear();
    EXPECT_EQ(env.preview.playingPath(), std::nullopt);
    env.settle();
    // An emptied shelf is saved as an empty list; the file is not deleted.
    EXPECT_EQ(onDisk(), "[]");
}

TEST_F(AssetShelfTest, ABadEntryGivesAnEmptyShelfAndLeavesTheFileUntilTheNextChange)
{
    const QString a = makeFile("a.txt");
    QDir().mkpath(QFileInfo(env.shelfPath()).absolutePath());
    // A well-formed entry for a file that really exists, so the absent addedAt is the one reason
    // to refuse it.
    const QByteArray bad = "[{\"id\":\"0E8A7A1B-5B6C-4D7E-8F90-A1B2C3D4E5F6\",\"path\":\"" + a.toUtf8() + "\"}]";
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"missing addedAt", bad},
        {"addedAt as a string", "[{\"id\":\"0E8A7A1B-5B6C-4D7E-8F90-A1B2C3D4E5F6\",\"path\":\"/x\",\"addedAt\":\"now\"}]"},
        {"id with braces", "[{\"id\":\"{0E8A7A1B-5B6C-4D7E-8F90-A1B2C3D4E5F6}\",\"path\":\"/x\",\"addedAt\":1}]"},
        {"not an array", "{}"},
        {"not JSON", "[{"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the shelf of the previous case, so that the shelf() call below reads the text
        // written here.
        env.resetShelf();
        QFile f(env.shelfPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        f.close();
        EXPECT_TRUE(shelf().items().isEmpty());
        env.settle();
        // Settling would have carried out a waiting write, so unchanged text shows that a failed
        // load schedules none.
        EXPECT_EQ(onDisk(), c.text);
    }
    // The first change writes the shelf and keeps what could not be read beside it.
    shelf().add({url(a)});
    env.settle();
    EXPECT_TRUE(ShelfItem::decodeList(onDisk()).has_value());
    QFile aside(env.shelfPath() + QStringLiteral(".unreadable"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    // The text of the last case is what lay on disk when the change came, so that is what must
    // have been set aside.
    EXPECT_EQ(aside.readAll(), cases[std::size(cases) - 1].text);

    // Deep nesting is refused by the reader's cap, not by running out of stack.
    EXPECT_FALSE(ShelfItem::decodeList(QByteArray(1 << 20, '[')).has_value());
}

TEST_F(AssetShelfTest, LoadingPrunesWhatIsGoneAndRewritesAtOnce)
{
    const QString kept = makeFile("kept.txt");
    const QString gone = makeFile("gone.txt");
    shelf().add({url(kept), url(gone)});
    env.settle();
    env.resetShelf();
    QFile::remove(gone);
    // Nothing is looked at on the main thread: the workers for user files report what has gone.
    EXPECT_EQ(shelf().items().size(), 2);
    EXPECT_GT(env.background.userFileJobs, 0);
    env.background.runWork();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(shelf().items().size(), 1);
    EXPECT_EQ(shelf().items().first().path, kept);
    EXPECT_EQ(env.background.pendingWrites(env.shelfPath()), 1);
    env.settle();
    EXPECT_EQ(ShelfItem::decodeList(onDisk())->size(), 1);

    // Nothing gone: nothing written.
    env.resetShelf();
    shelf();
    env.background.runWork();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(env.background.pendingWrites(env.shelfPath()), 0);
}

TEST_F(AssetShelfTest, TheListFileHasItsExactForm)
{
    // Parsed from lower case on purpose: the encoder has to write the letters in upper case
    // whatever the input was.
    const QUuid id = *StrictUuid::parse(u"0e8a7a1b-5b6c-4d7e-8f90-a1b2c3d4e5f6");
    // The path holds quotes and slashes, which the format escapes. The .25 is exact in binary, so
    // the number has a short and exact text.
    const QList<ShelfItem> items{{id, QStringLiteral("/tmp/a \"b\"/c.wav"), 787824000.25}};
    EXPECT_EQ(*ShelfItem::encodeList(items),
              R"([{"id":"0E8A7A1B-5B6C-4D7E-8F90-A1B2C3D4E5F6","path":"\/tmp\/a \"b\"\/c.wav","addedAt":787824000.25}])");
    EXPECT_EQ(*ShelfItem::encodeList({}), "[]");
    // Read back in either case, slashes escaped or not, extra keys ignored, keys in any order.
    const auto read = ShelfItem::decodeList(
        R"([{"addedAt":787824000.25,"extra":1,"path":"/tmp/a \"b\"/c.wav","id":"0e8a7a1b-5b6c-4d7e-8f90-a1b2c3d4e5f6"}])");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, items);
}

TEST_F(AssetShelfTest, AStoredListIsTakenAsFarAsItIsSound)
{
    // Written by hand: a date beyond the double range, a relative path that does name a file from the
    // folder the program runs in, a path stored twice (once not standardized).
    const QString a = makeFile("a.txt");
    makeFile("img/k0.png");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(files.path()));
    auto entry = [](const char* id, const QString& path, const char* added) {
        return QStringLiteral(R"({"id":"%1","path":"%2","addedAt":%3})").arg(id, path, added).toUtf8();
    };
    QFile f(env.shelfPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[" + entry("0E8A7A1B-5B6C-4D7E-8F90-A1B2C3D4E5F6", a, "1e400") + ","
            + entry("1E8A7A1B-5B6C-4D7E-8F90-A1B2C3D4E5F6", "img/k0.png", "1") + ","
            + entry("2E8A7A1B-5B6C-4D7E-8F90-A1B2C3D4E5F6", QFileInfo(a).path() + "/./a.txt", "2") + "]");
    f.close();
    const QStringList loaded = paths();
    QDir::setCurrent(previous);
    EXPECT_EQ(loaded, QStringList{"a.txt"});
    ASSERT_EQ(shelf().items().size(), 1);
    EXPECT_EQ(shelf().items().first().path, a);

    // The next change is saved, and the date with it, as a number the file can hold.
    const QString b = makeFile("b.txt");
    shelf().add({url(b)});
    env.settle();
    const auto stored = ShelfItem::decodeList(onDisk());
    ASSERT_TRUE(stored) << onDisk().toStdString();
    EXPECT_EQ(*stored, shelf().items());
    EXPECT_EQ(stored->last().addedAt, std::numeric_limits<double>::max());
}

TEST_F(AssetShelfTest, TwoQuickChangesLeaveTheSecondOnDisk)
{
    const QString a = makeFile("a.txt"), b = makeFile("b.txt");
    shelf().add({url(a)});
    shelf().add({url(b)});
    // The writes are queued one per change and not merged, so they must also be carried out in
    // order or the older list would win.
    EXPECT_EQ(env.background.pendingWrites(env.shelfPath()), 2);
    env.settle();
    EXPECT_EQ(*ShelfItem::decodeList(onDisk()), shelf().items());
    EXPECT_EQ(shelf().items().size(), 2);
}

TEST_F(AssetShelfTest, ThumbnailsAreAskedOnceAndFollowTheItems)
{
    const QString a = makeFile("a.png"), b = makeFile("b.png");
    env.thumbnailer.images.insert(a, FakeThumbnailer::solid(Qt::red, {480, 240}));
    env.thumbnailer.images.insert(b, FakeThumbnailer::solid(Qt::blue));
    shelf().add({url(a), url(b)});
    // a is already on the shelf, so this adds nothing and must not ask for a third thumbnail.
    shelf().add({url(a)});
    env.settle();
    EXPECT_EQ(env.thumbnailer.asked.size(), 2);
    EXPECT_EQ(env.thumbnailer.lastMaxPixel, AssetShelfService::kThumbnailPixels);
    const ShelfItem itemA = shelf().items().at(1);
    ASSERT_EQ(shelf().thumbnails().size(), 2);
    // Never larger than asked, whatever the maker gave.
    EXPECT_EQ(shelf().thumbnail(itemA.id).size(), QSize(120, 60));

    shelf().remove(itemA);
    EXPECT_EQ(shelf().thumbnails().size(), 1);

    // An answer for an item removed meanwhile is dropped.
    const QString c = makeFile("c.png");
    env.thumbnailer.images.insert(c, FakeThumbnailer::solid(Qt::green));
    shelf().add({url(c)});
    // The newest item is first, so this removes c while its thumbnail is still being made. The
    // answer arrives in settle() and finds no item, which leaves b's thumbnail alone.
    shelf().remove(shelf().items().first());
    env.settle();
    EXPECT_EQ(shelf().thumbnails().size(), 1);
}

TEST(AssetsHeights, ShelfHeightByCount)
{
    const struct {
        qsizetype count;
        // Six items fill a row: one row is 108 high and a second adds 94, giving 202. A third
        // would give 296, but the height stops at 230, for 13 items as for 400. The empty shelf
        // has its own height of 158.
        double height;
    } cases[] = {{0, 158}, {1, 108}, {6, 108}, {7, 202}, {12, 202}, {13, 230}, {400, 230}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(AssetsModuleView::shelfHeight(c.count), c.height);
    }
}

TEST_F(AssetShelfTest, OpeningOrShowingWhatHasGoneDoesNothing)
{
    // A staged file and a pinned folder, both deleted after they were listed: neither "Open" nor "Show
    // in File Manager" reaches the desktop (which would open the parent folder instead).
    const QString file = makeFile("gone.txt");
    const QString folder = makeFolder("Gone");
    shelf().add({url(file)});
    env.projects().add({url(folder)});
    env.settle();
    QFile::remove(file);
    QDir(folder).removeRecursively();
    shelf().open(shelf().items().first());
    shelf().reveal(shelf().items().first());
    env.projects().open(env.projects().projects().first());
    env.projects().reveal(env.projects().projects().first());
    env.settle();
    EXPECT_TRUE(env.workspace.opened.isEmpty());
    EXPECT_TRUE(env.workspace.revealed.isEmpty());

    // Still there: both reach it, after a worker for user files looked.
    const QString kept = makeFile("kept.txt");
    shelf().add({url(kept)});
    shelf().open(shelf().items().first());
    shelf().reveal(shelf().items().first());
    EXPECT_TRUE(env.workspace.opened.isEmpty()) << "nothing is looked at on the main thread";
    env.settle();
    EXPECT_EQ(env.workspace.opened, QList<QUrl>{url(kept)});
    EXPECT_EQ(env.workspace.revealed, QStringList{kept});
}

// A start with staged files makes no thumbnail (nor loads what makes them) until the shelf draws the
// items; an item that has none is not asked again each time it is drawn.
TEST_F(AssetShelfTest, AReloadedShelfAsksForThumbnailsOnlyWhenTheyAreDrawn)
{
    const QString a = makeFile("a.png"), b = makeFile("b.txt");
    env.thumbnailer.images.insert(a, FakeThumbnailer::solid(Qt::red));
    shelf().add({url(a), url(b)});
    env.settle();
    env.thumbnailer.asked.clear();

    env.resetShelf();
    ASSERT_EQ(shelf().items().size(), 2);
    env.settle();
    EXPECT_TRUE(env.thumbnailer.asked.isEmpty());
    EXPECT_TRUE(shelf().thumbnails().isEmpty());

    for (int drawn = 0; drawn < 3; ++drawn) {
        for (const ShelfItem& item : shelf().items())
            shelf().requestThumbnail(item);
        env.settle();
    }
    EXPECT_EQ(env.thumbnailer.asked.size(), 2);
    EXPECT_EQ(shelf().thumbnails().size(), 1);
}
