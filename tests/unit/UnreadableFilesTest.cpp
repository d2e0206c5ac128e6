// The preferences file, the clipboard history and stored lists against damaged and hostile files: each
// reads what it can, keeps what it cannot read beside the file before its first save, and never hangs.
#include "FakeActiveApplication.h"
#include "FakeBackground.h"
#include "FakeClock.h"
#include "FakePasteboard.h"
#include "MemoryDefaults.h"
#include "Modules/Clipboard/ClipboardService.h"
#include "Platform/Linux/JsonFileDefaults.h"
#include "Platform/SafeFile.h"
#include "Services/SettingsStore.h"
#include "Services/StoredValueSlot.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns -1 when there is nothing at the path. lstat does not follow links, so a link is
// described by its own bits and not those of its target.
int mode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A file that cannot be opened gives the same empty result as an empty one, so only a comparison
// with non-empty bytes also proves that the file is there.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and its failure leaves only this helper: the
// calling test carries on.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The fixed seed gives the same sequence on every run. The leading bracket makes the data start
// like a JSON array, so a parser has to go into it before it can refuse it. The size must be at
// least 1.
QByteArray garbage(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator gen(7);
    gen.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    bytes[0] = '[';
    return bytes;
}

// A file that is not a regular one, made in place of `path`.
enum class Special { none, fifo, devZero };

// Nothing may exist at the path yet, as mkfifo and symlink both refuse to replace a file. For
// Special::none only the parent folder is made.
void makeSpecial(const QString& path, Special special)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);
    if (special == Special::fifo) {
        ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
    }
    if (special == Special::devZero) {
        ASSERT_EQ(::symlink("/dev/zero", native.constData()), 0);
    }
}

// When special is not none, bytes stays empty and there is no content to compare, so the tests
// check special before they write the file or look at its copy.
struct Hostile {
    const char* name;
    QByteArray bytes;
    Special special = Special::none;
};

// Files that cannot be read as a whole, whatever their format.
std::vector<Hostile> unreadableFiles(const QByteArray& good)
{
    // Only the truncated case depends on the format, so each test passes in a valid file of its
    // own. The UTF-16 bytes spell an empty JSON array in the wrong encoding, and need explicit
    // lengths because they contain zeros. Opening a FIFO for reading normally waits for a writer,
    // and /dev/zero never ends, so a plain read of either would hang.
    return {
        {"truncated", good.left(good.size() / 2)},
        {"nesting 100,000 deep", QByteArray(100000, '[') + QByteArray(100000, ']')},
        {"20 MiB of garbage", garbage(20 * 1024 * 1024)},
        {"UTF-16", QByteArray("\xFF\xFE", 2) + QByteArray("[\0]\0", 4)},
        {"FIFO", {}, Special::fifo},
        {"link to /dev/zero", {}, Special::devZero},
    };
}

} // namespace

// ---- preferences ----

TEST(UnreadablePreferences, AreKeptAsideBeforeTheFirstWrite)
{
    const QByteArray good = R"({"app.hasCompletedOnboarding": true, "clipboard.limit": 5, "general.haptics": false})";
    std::vector<Hostile> files = unreadableFiles(good);
    // This is valid JSON but has no keys to look up. It is not in the shared list because a
    // clipboard history is itself an array.
    files.push_back(Hostile{"top-level array", "[1, 2]"});
    for (const Hostile& h : files) {
        SCOPED_TRACE(h.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillbay/defaults.json");
        const QString aside = SafeFile::unreadableCopyPath(path);
        if (h.special == Special::none)
            write(path, h.bytes);
        else
            makeSpecial(path, h.special);

        JsonFileDefaults defaults(path);
        EXPECT_FALSE(defaults.contains("clipboard.limit"));
        EXPECT_FALSE(QFile::exists(aside)) << "reading alone moves nothing";

        defaults.setValue("general.haptics", true);
        EXPECT_TRUE(QFileInfo::exists(aside) || QFileInfo(aside).isSymLink());
        // Only the presence of the special files is checked, since reading their copies here would
        // block or never end.
        if (h.special == Special::none) {
            EXPECT_EQ(contents(aside), h.bytes);
            // write() creates the file with the default permissions, commonly 0644, so the
            // narrower mode comes from setting the copy aside.
            EXPECT_EQ(mode(aside), 0600);
        }
        // A new instance has to read the file, so this proves that the value reached the disk and
        // not just the memory of the first one.
        EXPECT_EQ(JsonFileDefaults(path).value("general.haptics"), QVariant(true));

        // Later writes leave both.
        defaults.setValue("clipboard.limit", qlonglong(9));
        if (h.special == Special::none) {
            // By now the main file is a readable one, and a second move would replace the user's
            // original data with it.
            EXPECT_EQ(contents(aside), h.bytes);
        }
        EXPECT_EQ(JsonFileDefaults(path).value("clipboard.limit"), QVariant(qlonglong(9)));
    }
}

TEST(UnreadablePreferences, OutOfRangeNumbersAndDeepValuesSpareTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    const QString aside = SafeFile::unreadableCopyPath(path);

    // 1e400 is a number: infinity, and the file counts as read whole.
    write(path, R"({"general.hoverOpenDelay": 1e400, "a": -1e400, "clipboard.limit": 5})");
    {
        // The scope ends this instance before the file is replaced below.
        JsonFileDefaults defaults(path);
        EXPECT_EQ(defaults.value("general.hoverOpenDelay").toDouble(), std::numeric_limits<double>::infinity());
        EXPECT_EQ(defaults.value("a").toDouble(), -std::numeric_limits<double>::infinity());
        EXPECT_EQ(defaults.value("clipboard.limit"), QVariant(qlonglong(5)));
        MemoryDefaults copy;
        for (const char* key : {"general.hoverOpenDelay", "clipboard.limit"})
            copy.values.insert(key, defaults.value(key));
        SettingsStore settings(copy);
        EXPECT_TRUE(std::isinf(settings.hoverOpenDelay()));
        EXPECT_EQ(settings.clipboardLimit(), 5);
        defaults.setValue("x", true);
        EXPECT_FALSE(QFile::exists(aside));
        // JSON has no notation for infinity, so the rewritten number only has to read back as
        // something huge. Writing null or 0 instead would fail here.
        EXPECT_GT(JsonFileDefaults(path).value("general.hoverOpenDelay").toDouble(), 1e300);
    }

    // A value nested too deep reads as absent; the others stay, and the file is kept aside on write.
    const QByteArray deep = R"({"modules.order": )" + QByteArray(50000, '[') + QByteArray(50000, ']') +
                            R"(, "clipboard.limit": 7, "modules.enabled": ["color"]})";
    write(path, deep);
    JsonFileDefaults defaults(path);
    EXPECT_FALSE(defaults.contains("modules.order"));
    EXPECT_EQ(defaults.value("clipboard.limit"), QVariant(qlonglong(7)));
    EXPECT_EQ(defaults.value("modules.enabled"), QVariant(QVariantList{QStringLiteral("color")}));
    defaults.setValue("x", true);
    // The copy is the whole original file, including the deep value. The rewritten file no longer
    // has that value, so the copy is the only place it survives.
    EXPECT_EQ(contents(aside), deep);
    JsonFileDefaults reread(path);
    EXPECT_EQ(reread.value("clipboard.limit"), QVariant(qlonglong(7)));
    EXPECT_FALSE(reread.contains("modules.order"));
}

// The slot does not judge what it reads: its caller reports a value it could not decode with
// markUnreadable(). The next write then first copies the stored value to the ".unreadable" key and
// drops the mark, so later writes leave that copy alone.
TEST(StoredValueSlot, KeepsAnUnreadableValueUntilReplaced)
{
    MemoryDefaults defaults({{"recents", QByteArray("\x01garbage")}});
    StoredValueSlot slot(defaults, "recents");
    EXPECT_EQ(StoredValueSlot::unreadableKey("recents"), "recents.unreadable");
    EXPECT_EQ(slot.read(), QVariant(QByteArray("\x01garbage")));

    // Read fine: a write just writes.
    slot.write(QVariantList{"a"});
    EXPECT_FALSE(defaults.values.contains("recents.unreadable"));

    defaults.values.insert("recents", QByteArray("\x02worse"));
    slot.markUnreadable();
    slot.write(QVariantList{"b"});
    EXPECT_EQ(defaults.values.value("recents.unreadable"), QVariant(QByteArray("\x02worse")));
    EXPECT_EQ(defaults.values.value("recents"), QVariant(QVariantList{"b"}));
    EXPECT_FALSE(slot.isUnreadable());

    // Only once: the next write keeps the copy as it is.
    slot.write(QVariantList{"c"});
    EXPECT_EQ(defaults.values.value("recents.unreadable"), QVariant(QByteArray("\x02worse")));

    // The newest unreadable value replaces an older copy; nothing stored keeps nothing.
    defaults.values.insert("recents", QString("newest"));
    slot.markUnreadable();
    // Writing an invalid variant removes the key. The next mark therefore finds no stored value,
    // and the copy stays "newest" instead of being emptied.
    slot.write(QVariant());
    EXPECT_EQ(defaults.values.value("recents.unreadable"), QVariant(QString("newest")));
    EXPECT_FALSE(defaults.values.contains("recents"));
    slot.markUnreadable();
    slot.write(QVariantList{"d"});
    EXPECT_EQ(defaults.values.value("recents.unreadable"), QVariant(QString("newest")));
}

// ---- the clipboard history ----

namespace {

class UnreadableHistory : public ::testing::Test {
protected:
    // A service with its history loaded (large files load on a worker).
    std::unique_ptr<ClipboardService> load()
    {
        // Every call reads the file afresh, which is how the tests see what was really saved.
        // runPending() does the work handed to the background and drainEvents() delivers its
        // result, so a large file needs both before isLoading() turns false.
        auto service = std::make_unique<ClipboardService>(settings, pasteboard, app, clock, background, path);
        background.runPending();
        drainEvents();
        EXPECT_FALSE(service->isLoading());
        return service;
    }
    // Takes a copied text all the way to the file: the service watches the pasteboard, the clock
    // lets it poll, and the background then does the save. Tests call this repeatedly on one
    // service, so start() must tolerate being called while already running.
    void copy(ClipboardService& service, const QString& text)
    {
        service.start();
        pasteboard.copyText(text);
        clock.advance(0);
        background.runPending();
    }

    QTemporaryDir dir;
    // The initializers run in declaration order: the path needs the folder, and the name of the
    // copy needs the path.
    QString path = dir.filePath(QStringLiteral("Quillbay/clipboard.json"));
    QString aside = SafeFile::unreadableCopyPath(path);
    MemoryDefaults defaults;
    SettingsStore settings{defaults};
    FakePasteboard pasteboard;
    FakeActiveApplication app;
    FakeClock clock;
    FakeBackground background;
};

QByteArray entries(int count, const QString& oneBad = {})
{
    QByteArray out = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ',';
        QString e = QStringLiteral(R"({"id":"%1","kind":"text","text":"entry %2","date":%3.5,"pinned":false})")
                        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
                        .arg(i)
                        .arg(700000000 + i);
        // Only the middle entry is damaged. With 50 entries that is number 25, dated 700000025.5,
        // which has sound entries on both sides.
        if (i == count / 2 && !oneBad.isEmpty())
            e = QString(e).replace(QStringLiteral("\"pinned\":false"), oneBad);
        out += e.toUtf8();
    }
    return out + "]";
}

} // namespace

TEST_F(UnreadableHistory, IsKeptAsideByTheFirstSave)
{
    const QByteArray good = entries(50);
    std::vector<Hostile> files = unreadableFiles(good);
    // In turn: a string where a boolean belongs, image data that is not base64, and a second
    // "kind" with an unknown value. One such entry makes the whole history unreadable, so the 49
    // sound ones are not loaded either.
    for (const char* bad : {R"("pinned":"yes")", R"("pinned":false,"imageData":"**")", R"("pinned":false,"kind":"note")"})
        files.push_back(Hostile{bad, entries(50, QString::fromLatin1(bad))});
    for (const Hostile& h : files) {
        SCOPED_TRACE(h.name);
        // All cases share the fixture's folder. A file left at the path would make mkfifo or
        // symlink fail, and an old copy would hide a missing one. Removing a link leaves its
        // target alone.
        QFile::remove(path);
        QFile::remove(aside);
        if (h.special == Special::none)
            write(path, h.bytes);
        else
            makeSpecial(path, h.special);

        auto service = load();
        EXPECT_TRUE(service->items().isEmpty());
        // Gives a save that loading might have queued the chance to run before the check that
        // nothing moved.
        background.runPending();
        EXPECT_FALSE(QFileInfo(aside).exists() || QFileInfo(aside).isSymLink()) << "loading alone moves nothing";

        copy(*service, QStringLiteral("new"));
        ASSERT_EQ(service->items().size(), 1);
        EXPECT_TRUE(QFileInfo(aside).exists() || QFileInfo(aside).isSymLink());
        if (h.special == Special::none) {
            EXPECT_EQ(contents(aside), h.bytes);
            EXPECT_EQ(mode(aside), 0600);
        }
        auto reloaded = load();
        ASSERT_EQ(reloaded->items().size(), 1);

        // The next save leaves the copy as it is.
        copy(*reloaded, QStringLiteral("newer"));
        EXPECT_EQ(load()->items().size(), 2);
        if (h.special == Special::none) {
            EXPECT_EQ(contents(aside), h.bytes);
        }
        // Both services were started on the same pasteboard and clock, so they are stopped before
        // the next case replaces the file.
        service->stop();
        reloaded->stop();
    }
}

TEST_F(UnreadableHistory, ReadableFilesAreNotMoved)
{
    // Out-of-range dates are numbers; unknown members of any depth are skipped.
    const QByteArray odd = R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","kind":"text","date":1e400,"pinned":false,)"
                           R"("future":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}]";
    write(path, odd);
    auto service = load();
    ASSERT_EQ(service->items().size(), 1);
    EXPECT_TRUE(std::isinf(service->items().first().date));
    copy(*service, QStringLiteral("new"));
    EXPECT_FALSE(QFile::exists(aside));
    // The entry with the infinite date must survive being saved and read again, next to the new
    // one.
    EXPECT_EQ(load()->items().size(), 2);
}

TEST_F(UnreadableHistory, FailedSavesAreLoggedOnceUntilOneSucceeds)
{
    auto service = load();
    LogCapture log("quillbay.clipboard");
    // The file's place is taken by a folder that cannot be replaced (as root, permission bits would
    // not stop the write).
    ASSERT_TRUE(QDir().mkpath(path + "/blocker"));
    copy(*service, QStringLiteral("first"));
    copy(*service, QStringLiteral("second"));
    EXPECT_EQ(service->items().size(), 2) << "the history in memory is unaffected";
    ASSERT_EQ(log.lines.size(), 1) << log.lines.join('\n').toStdString();
    EXPECT_TRUE(log.lines.first().startsWith("Could not save the clipboard history")) << log.lines.first().toStdString();
    EXPECT_FALSE(log.lines.first().contains("first")) << "no clipboard contents in the log";

    ASSERT_TRUE(QDir(path).removeRecursively());
    copy(*service, QStringLiteral("third"));
    // One line for the two failures and one for the recovery.
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_TRUE(log.lines.last().contains("again"));
    // A save writes the whole history, so the first success also stores the two entries whose own
    // saves failed.
    EXPECT_EQ(load()->items().size(), 3);
}

TEST(UnreadablePreferences, FailedWritesAreLoggedOnceUntilOneSucceeds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    // Created while the path is still free, so the folder made below disturbs only the writes and
    // not the first read.
    JsonFileDefaults defaults(path);
    LogCapture log("quillbay.settings");
    ASSERT_TRUE(QDir().mkpath(path + "/blocker"));
    defaults.setValue("a", true);
    defaults.setValue("b", true);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines.first().startsWith("Could not save the preferences")) << log.lines.first().toStdString();
    ASSERT_TRUE(QDir(path).removeRecursively());
    defaults.setValue("c", true);
    EXPECT_EQ(log.lines.size(), 2);
    // "b" was set while saving failed. It is on disk because the write for "c" stores all values.
    EXPECT_EQ(JsonFileDefaults(path).value("b"), QVariant(true));
}

TEST_F(UnreadableHistory, ALargeHistoryLoadsOnAWorkerBeforePollingStarts)
{
    // Images enough to pass the size from which the file is read off the main thread.
    QList<ClipItem> items;
    // Seven images of about 1.2 MB come to some 8.6 MB, and base64 adds a third. Adding i makes
    // each a different length, and only number 3 is pinned, which the clear() check below relies
    // on.
    for (int i = 0; i < 7; ++i) {
        ClipItem image;
        image.id = QUuid::createUuid();
        image.kind = ClipItem::Kind::image;
        image.imageData = garbage(1200 * 1024 + i);
        image.imageType = QStringLiteral("public.png");
        image.pinned = i == 3;
        items.append(image);
    }
    write(path, ClipItem::encodeHistory(items));
    // Fails here if the threshold is ever raised above this size; otherwise the load would no
    // longer go to the worker and the checks below would test nothing.
    ASSERT_GE(QFileInfo(path).size(), ClipboardService::kBackgroundLoadSize);

    {
        ClipboardService service(settings, pasteboard, app, clock, background, path);
        QSignalSpy changed(&service, &ClipboardService::itemsChanged);
        EXPECT_TRUE(service.isLoading());
        EXPECT_TRUE(service.items().isEmpty());
        // A start() during loading is remembered: watching begins once the history has arrived,
        // without a second call.
        service.start();
        EXPECT_FALSE(service.isWatching()) << "polling waits for the history";
        background.runPending();
        drainEvents();
        EXPECT_FALSE(service.isLoading());
        EXPECT_EQ(service.items(), items);
        // The history arrives as one change, not one for each item.
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(service.isWatching());
        service.stop();
    }
    {
        // A change before the worker began: the load is done here first, so nothing is lost.
        ClipboardService service(settings, pasteboard, app, clock, background, path);
        // Clearing with false keeps pinned items, so one of the seven remains.
        service.clear(false);
        EXPECT_FALSE(service.isLoading());
        ASSERT_EQ(service.items().size(), 1);
        EXPECT_EQ(service.items().first().id, items.at(3).id);
        // The worker's job is still queued and runs now. Its result must be ignored, or the six
        // cleared images would come back.
        background.runPending();
        drainEvents();
        EXPECT_EQ(service.items().size(), 1);
        EXPECT_EQ(load()->items().size(), 1);
    }
    {
        // Gone before its worker ran: the late result goes nowhere.
        write(path, ClipItem::encodeHistory(items));
        auto service = std::make_unique<ClipboardService>(settings, pasteboard, app, clock, background, path);
        service.reset();
        // There is no value to compare: the test passes if the queued job runs without touching
        // the destroyed service.
        background.runPending();
        drainEvents();
    }
}
