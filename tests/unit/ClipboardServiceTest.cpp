/*
 * Drives a ClipboardService through fakes for the pasteboard, front application, clock and
 * background writer, so that a test decides when a change is noticed, when a read ends and when a
 * save reaches the disk. A copy changes the fake pasteboard, tick() lets the scheduled check run,
 * and the result is seen in items(). Saves wait in the fake background until they are run or
 * flushed, and they then write a real JSON file in a temporary directory. The service captures
 * nothing before start(), and it loads the file when it is constructed, so tests of loading build
 * a second service on the same path.
 */
#include "FakeActiveApplication.h"
#include "FakeBackground.h"
#include "FakeClock.h"
#include "FakePasteboard.h"
#include "MemoryDefaults.h"
#include "Modules/Clipboard/ClipboardService.h"
#include "Services/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

// Readable kinds in failure messages.
inline void PrintTo(const ClipItem::Kind& kind, std::ostream* os)
{
    *os << kind.rawValue().toStdString();
}

namespace {

using Contents = FakePasteboard::Contents;
using Kind = ClipItem::Kind;

// The service is declared last and so destroyed first, while the fakes it was built with still
// exist. The same order lets settings be built on defaults and path on dir, so moving a member can
// break construction or teardown.
class ClipboardServiceTest : public ::testing::Test {
protected:
    ClipboardServiceTest()
    {
        app.current = ActiveApplication::Info{QStringLiteral("org.example.Editor"), QStringLiteral("Editor")};
        // A fixed UTC start makes capture dates depend on nothing but the ticks a test performs.
        clock.setWallNow(QDateTime(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc()));
        service = std::make_unique<ClipboardService>(settings, pasteboard, app, clock, background, path);
    }

    // The check a change of the count schedules for the next turn of the loop, with the wall clock
    // moving along.
    void tick()
    {
        // The wall clock moves before the check runs, so an entry captured in this tick carries
        // the new time. Two captures in successive ticks are therefore 500 ms apart, which the
        // date comparisons rely on.
        clock.setWallNow(clock.wallNow().addMSecs(500));
        // Advancing by zero runs what is already due without letting any timer delay pass.
        clock.advance(0);
    }
    void copyAndTick(const QString& text)
    {
        pasteboard.copyText(text);
        tick();
    }
    QStringList texts() const
    {
        QStringList out;
        for (const ClipItem& e : service->items())
            out.append(e.text.value_or(QStringLiteral("<none>")));
        return out;
    }
    int writesSoFar() const
    {
        // The sum stays the same when a queued write is run, so it counts the saves requested so
        // far whether or not the queue has been emptied in between.
        return background.pendingWrites(path) + background.writesDone(path);
    }
    std::optional<QList<ClipItem>> onDisk()
    {
        // Queued saves have to run first, or the file would still show an earlier state. The
        // result is empty both when the file cannot be opened and when its contents do not decode.
        background.runPending();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return ClipItem::decodeHistory(f.readAll());
    }
    const ClipItem& find(const QString& text) const
    {
        const auto& items = service->items();
        // The text must be in the history, because the iterator is dereferenced without comparing
        // it to the end. If several entries share a text, the one nearest the top is returned.
        return *std::find_if(items.begin(), items.end(), [&](const ClipItem& e) { return e.text == text; });
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Quillbay/clipboard.json"));
    MemoryDefaults defaults;
    SettingsStore settings{defaults};
    FakePasteboard pasteboard;
    FakeActiveApplication app;
    FakeClock clock;
    FakeBackground background;
    std::unique_ptr<ClipboardService> service;
};

} // namespace

TEST_F(ClipboardServiceTest, ContentPresentAtStartIsNotCapturedAndTheNextCopyIs)
{
    // Copied before start(), this text belongs to the state the watch begins from. The two ticks
    // below must neither capture it nor read the pasteboard at all.
    pasteboard.copyText(QStringLiteral("before"));
    service->start();
    service->start(); // a second start keeps the one watch
    EXPECT_TRUE(pasteboard.watched());
    EXPECT_EQ(clock.pendingCount(), 0) << "nothing wakes while nothing is copied";
    tick();
    tick();
    EXPECT_TRUE(service->items().isEmpty());
    EXPECT_EQ(pasteboard.contentReads, 0);

    copyAndTick(QStringLiteral("after"));
    ASSERT_EQ(texts(), QStringList{"after"});
    const ClipItem& e = service->items().first();
    EXPECT_EQ(e.kind, Kind::text);
    EXPECT_EQ(e.appName, QStringLiteral("Editor"));
    EXPECT_FALSE(e.pinned);
    // Equality holds because tick() moves the wall clock before the check, and nothing moves it
    // afterwards.
    EXPECT_EQ(e.dateTime(), clock.wallNow());

    // Copies made while stopped are never captured, not even after start().
    service->stop();
    EXPECT_FALSE(service->isWatching());
    EXPECT_FALSE(pasteboard.watched());
    copyAndTick(QStringLiteral("while stopped"));
    // Starting again takes the present state as the new baseline, so the copy made in between is
    // no change to the next tick.
    service->start();
    tick();
    EXPECT_EQ(texts(), QStringList{"after"});
}

TEST_F(ClipboardServiceTest, CaptureTakesTheFirstRuleThatMatches)
{
    const qsizetype limit = ClipboardService::kImageLimit;
    const QByteArray atLimit(limit, 'p');
    const QByteArray overLimit(limit + 1, 'p');
    // The explicit length is needed because the literal contains a zero byte: I, I, *, the zero
    // and the four letters make 8 bytes, where a plain C string would end after 3.
    const QByteArray smallTiff("II*\0tiff", 8);
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt"));
    // The defaulted members are expectations too: a case that leaves text or imageType out demands
    // that the captured entry has none.
    struct Case {
        const char* name;
        Contents contents;
        std::optional<Kind> kind; // none: nothing captured
        std::optional<QString> text = std::nullopt;
        std::optional<QString> imageType = std::nullopt;
    };
    // The cases pin down the order files, image, string. Local files win over a string, while
    // remote URLs do not count as files. An image one byte over the limit gives way to the next
    // type, and to the string if no image fits; one exactly at the limit is taken, and so is an
    // empty one. A string becomes a link only with a lower-case http or https scheme at its start
    // and no inner white space, with outer white space ignored for the decision.
    const Case cases[] = {
        {"files and a string", {.string = "a b.txt", .files = {file, QUrl::fromLocalFile("/tmp/c")}}, Kind::files},
        {"remote URLs only fall through to the string",
         {.string = "https://example.com/x", .files = {QUrl("https://example.com/x")}},
         Kind::link,
         "https://example.com/x"},
        {"PNG over the limit and a TIFF", {.data = {{"public.png", overLimit}, {"public.tiff", smallTiff}}},
         Kind::image, std::nullopt, "public.tiff"},
        {"PNG exactly at the limit", {.data = {{"public.png", atLimit}, {"public.tiff", smallTiff}}}, Kind::image,
         std::nullopt, "public.png"},
        {"empty PNG", {.data = {{"public.png", QByteArray()}}}, Kind::image, std::nullopt, "public.png"},
        {"all images over the limit and a string",
         {.string = "caption", .data = {{"public.png", overLimit}, {"public.tiff", overLimit}}}, Kind::text,
         "caption"},
        {"whitespace only", {.string = " \n\t \r\n"}, std::nullopt},
        {"no string at all", {.data = {{"image/jpeg", QByteArray("jpg")}}}, std::nullopt},
        {"a link", {.string = "https://example.com/a?b=1"}, Kind::link, "https://example.com/a?b=1"},
        {"a link with spaces and a newline", {.string = "  http://example.com/x \n"}, Kind::link,
         "  http://example.com/x \n"},
        {"another scheme", {.string = "ftp://example.com"}, Kind::text, "ftp://example.com"},
        {"upper-case scheme", {.string = "HTTPS://EXAMPLE.COM"}, Kind::text, "HTTPS://EXAMPLE.COM"},
        {"words before the URL", {.string = "see https://example.com"}, Kind::text, "see https://example.com"},
        {"no-break space inside", {.string = "https://exa\u00A0mple.com"}, Kind::text, "https://exa\u00A0mple.com"},
        {"ideographic space inside", {.string = "https://a.com/\u3000b"}, Kind::text, "https://a.com/\u3000b"},
    };
    service->start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the history, pinned entries included, lets the size check below mean "this case
        // captured something" and keeps an earlier case from being merged with this one.
        service->clear(true);
        pasteboard.copy(c.contents);
        tick();
        ASSERT_EQ(service->items().size(), c.kind ? 1 : 0);
        if (!c.kind)
            continue;
        const ClipItem& e = service->items().first();
        EXPECT_EQ(e.kind, *c.kind);
        // The text is compared untrimmed: the link with two leading spaces and a trailing newline
        // must be stored with them.
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.imageType, c.imageType);
        if (e.kind == Kind::files)
            EXPECT_EQ(e.paths, (QStringList{"/tmp/a b.txt", "/tmp/c"}));
        else
            EXPECT_FALSE(e.paths);
        // Looking the bytes up under the expected type proves that data and type belong together,
        // for instance that the TIFF bytes were stored when the PNG was too large.
        if (c.imageType)
            EXPECT_EQ(e.imageData, c.contents.data.value(*c.imageType));
        else
            EXPECT_FALSE(e.imageData);
    }
}

TEST_F(ClipboardServiceTest, ConcealedCopiesAreSkippedOnlyWhileIgnoringThem)
{
    service->start();
    QStringList markers = ClipboardService::concealedTypes();
    EXPECT_TRUE(markers.contains("x-kde-passwordManagerHint"));
    EXPECT_TRUE(markers.contains("text/x-kde-passwordManagerHint"));
    EXPECT_EQ(markers.size(), 6);
    for (bool ignore : {true, false}) {
        settings.setIgnoreConcealed(ignore);
        for (const QString& marker : markers) {
            SCOPED_TRACE(marker.toStdString() + (ignore ? " ignored" : " kept"));
            service->clear(true);
            pasteboard.copyText(QStringLiteral("secret"), {marker});
            // The counter is sampled after the copy and before the tick, so the difference covers
            // just the reads made by this one check.
            const int reads = pasteboard.contentReads;
            tick();
            EXPECT_EQ(service->items().size(), ignore ? 0 : 1);
            if (ignore) {
                EXPECT_EQ(pasteboard.contentReads - reads, 1) << "only the types are read, never the secret";
            }
        }
    }
    // A concealed copy is consumed: turning the rule off afterwards does not bring it in.
    settings.setIgnoreConcealed(true);
    service->clear(true);
    pasteboard.copyText(QStringLiteral("secret"), {QStringLiteral("org.nspasteboard.TransientType")});
    tick();
    settings.setIgnoreConcealed(false);
    tick();
    EXPECT_TRUE(service->items().isEmpty());
}

TEST_F(ClipboardServiceTest, ExcludedApplicationsAreSkippedAndTheirCopyConsumed)
{
    // Exclusion goes by the application's identifier, not its name: the cases below with the name
    // "Vault" but another or no identifier are captured.
    settings.setExcludedApps({QStringLiteral("org.example.Vault")});
    service->start();
    app.current = ActiveApplication::Info{QStringLiteral("org.example.Vault"), QStringLiteral("Vault")};
    copyAndTick(QStringLiteral("from the vault"));
    // The allowed application comes to the front before the second tick. If the skipped copy were
    // still pending, it would now be captured under the wrong application.
    app.current = ActiveApplication::Info{QStringLiteral("org.example.Editor"), QStringLiteral("Editor")};
    tick();
    EXPECT_TRUE(service->items().isEmpty());

    struct Case {
        std::optional<ActiveApplication::Info> app;
        std::optional<QString> appName;
    };
    const Case cases[] = {
        {ActiveApplication::Info{"org.example.vault", "Vault"}, QStringLiteral("Vault")}, // case-sensitive match
        {ActiveApplication::Info{"", "Vault"}, QStringLiteral("Vault")},                  // no identifier
        {ActiveApplication::Info{"org.example.Term", ""}, std::nullopt},                  // no name
        {std::nullopt, std::nullopt},                                                      // none known
    };
    int n = 0;
    for (const Case& c : cases) {
        app.current = c.app;
        // The running number makes each text distinct. Repeated texts would be merged into one
        // entry and the size would no longer equal n.
        copyAndTick(QStringLiteral("copy %1").arg(++n));
        ASSERT_EQ(service->items().size(), n);
        EXPECT_EQ(service->items().first().appName, c.appName) << n;
    }
}

TEST_F(ClipboardServiceTest, DisabledWhilePollingConsumesCopies)
{
    service->start();
    settings.setClipboardEnabled(false);
    // The tick happens while the feature is off, and that is what uses the change up. Enabling it
    // again must not bring the text in later.
    copyAndTick(QStringLiteral("while off"));
    settings.setClipboardEnabled(true);
    tick();
    EXPECT_TRUE(service->items().isEmpty());
    copyAndTick(QStringLiteral("after"));
    EXPECT_EQ(texts(), QStringList{"after"});
}

TEST_F(ClipboardServiceTest, ReadsRunOneAtATimeAndWhatOvertakesThemDropsTheirResult)
{
    service->start();
    // Reads now stay open until finishReads(), which makes the time between noticing a change and
    // receiving its contents visible to the test.
    pasteboard.holdReads = true;
    copyAndTick(QStringLiteral("first"));
    EXPECT_TRUE(service->isReading());
    // Taken after the first tick. The next copyAndTick moves the clock another 500 ms, so a date
    // set when the read finishes would differ from this one.
    const QDateTime seen = clock.wallNow();
    // Copied while the first read is under way: no second read until it is done, then one more.
    copyAndTick(QStringLiteral("second"));
    EXPECT_EQ(pasteboard.heldReads(), 1);
    EXPECT_EQ(pasteboard.finishReads(), 1);
    EXPECT_FALSE(service->isReading());
    ASSERT_EQ(texts(), QStringList{"second"}) << "a read sees the contents as they are when it runs";
    EXPECT_EQ(service->items().first().dateTime(), seen) << "dated when the change was seen";
    // The change that arrived during the first read still gets its own read. It finds "second"
    // again, which merges with the existing entry, so the list stays at one.
    tick();
    EXPECT_EQ(pasteboard.heldReads(), 1);
    pasteboard.finishReads();
    EXPECT_EQ(texts(), QStringList{"second"});

    // What stops a read from counting: polling stopped, our own write-back, the service gone.
    ClipItem ours;
    ours.id = QUuid::createUuid();
    ours.text = QStringLiteral("written back");
    // Each action runs while a read is held, and the late result must then be dropped. The loop
    // rebuilds the service if an earlier action has destroyed it.
    const std::function<void()> overtakers[] = {
        [&] { service->stop(); },
        [&] { service->copy(ours); },
        [&] { service.reset(); },
    };
    for (const auto& overtake : overtakers) {
        if (!service)
            service = std::make_unique<ClipboardService>(settings, pasteboard, app, clock, background, path);
        service->start();
        copyAndTick(QStringLiteral("overtaken"));
        // Without a read under way the action would overtake nothing, and the checks below would
        // pass without proving anything.
        ASSERT_EQ(pasteboard.heldReads(), 1);
        overtake();
        pasteboard.finishReads();
        // With the service destroyed there is no state left to ask. What this round exercises is
        // finishReads() completing a read whose requester is gone.
        if (!service)
            continue;
        EXPECT_FALSE(service->isReading());
        // After stop() this resumes the watch; after copy() the watch is still running and is
        // simply kept. Either way the tick must find no change left to read.
        service->start();
        tick();
        EXPECT_EQ(pasteboard.heldReads(), 0) << "the change was consumed";
        EXPECT_FALSE(texts().contains(QStringLiteral("overtaken")));
        EXPECT_FALSE(texts().contains(QStringLiteral("written back")));
    }
}

TEST_F(ClipboardServiceTest, ACopyThatCouldNotBeReadWholeIsNotCaptured)
{
    service->start();
    pasteboard.readsFail = true;
    pasteboard.copy({.data = {{"public.png", QByteArray("\x89PNG partial")}}});
    tick();
    copyAndTick(QStringLiteral("text from an owner that went away"));
    EXPECT_TRUE(service->items().isEmpty());
    // A failed read must not request a save either, not even one that would rewrite the same empty
    // list.
    EXPECT_EQ(writesSoFar(), 0);

    pasteboard.readsFail = false;
    // Reads work again here, but the pasteboard has not changed since, so a tick must not retry
    // the earlier copies.
    tick();
    EXPECT_TRUE(service->items().isEmpty()) << "the failed copies were consumed";
    copyAndTick(QStringLiteral("readable"));
    EXPECT_EQ(texts(), QStringList{"readable"});
}

TEST_F(ClipboardServiceTest, DuplicatesMoveToTheTopKeepingIdPinAndFirstApplication)
{
    service->start();
    copyAndTick(QStringLiteral("same"));
    // A copy of the entry, not a reference, because the list changes below and the original id and
    // date are needed for comparison.
    const ClipItem first = service->items().first();
    service->togglePin(first);
    copyAndTick(QStringLiteral("other"));
    // The repeat comes from another application, yet the entry must go on naming the one it was
    // first copied from.
    app.current = ActiveApplication::Info{QStringLiteral("org.example.Term"), QStringLiteral("Terminal")};
    copyAndTick(QStringLiteral("same"));

    EXPECT_EQ(texts(), (QStringList{"same", "other"}));
    const ClipItem& moved = service->items().first();
    EXPECT_EQ(moved.id, first.id);
    EXPECT_TRUE(moved.pinned);
    EXPECT_EQ(moved.appName, QStringLiteral("Editor"));
    EXPECT_GT(moved.date, first.date);

    // The same bytes as text and as a link's text are different kinds, so both stay.
    copyAndTick(QStringLiteral("https://example.com"));
    pasteboard.copy({.data = {{"public.png", QByteArray("https://example.com")}}});
    tick();
    // This repeats the link, so it moves that entry instead of adding one. "same", "other", the
    // link and the image with the same bytes make four.
    copyAndTick(QStringLiteral("https://example.com"));
    EXPECT_EQ(service->items().size(), 4);
}

TEST_F(ClipboardServiceTest, TheLimitCountsUnpinnedEntriesOnly)
{
    service->start();
    copyAndTick(QStringLiteral("pinned 1"));
    copyAndTick(QStringLiteral("pinned 2"));
    service->togglePin(find("pinned 1"));
    service->togglePin(find("pinned 2"));
    // The 61 loose entries exceed the default limit by one, so "text 1" drops out and 60 loose
    // plus 2 pinned leave 62. The pinned ones are older than all of them and therefore sit at
    // indexes 60 and 61.
    for (int i = 1; i <= 61; ++i)
        copyAndTick(QStringLiteral("text %1").arg(i));
    EXPECT_EQ(service->items().size(), 62);
    EXPECT_EQ(texts().first(), "text 61");
    EXPECT_FALSE(texts().contains("text 1"));
    EXPECT_TRUE(texts().contains("text 2"));
    EXPECT_EQ(texts().mid(60), (QStringList{"pinned 2", "pinned 1"}));

    // A lower limit takes effect at the next capture, not at once.
    settings.setClipboardLimit(0);
    EXPECT_EQ(service->items().size(), 62);
    // With a limit of 0 this capture drops every unpinned entry, including the one just made.
    copyAndTick(QStringLiteral("one more"));
    EXPECT_EQ(texts(), (QStringList{"pinned 2", "pinned 1"}));
}

TEST_F(ClipboardServiceTest, PinAndDeleteOfAMissingEntry)
{
    service->start();
    copyAndTick(QStringLiteral("kept"));
    ClipItem gone;
    // A fresh id matches no entry in the history.
    gone.id = QUuid::createUuid();
    const int before = writesSoFar();
    QSignalSpy changed(service.get(), &ClipboardService::itemsChanged);

    service->togglePin(gone);
    EXPECT_EQ(writesSoFar(), before);
    service->deleteItem(gone);
    // Deleting requests a save even when nothing matched, while pinning above does not. Neither
    // emits itemsChanged, since the list is the same.
    EXPECT_EQ(writesSoFar(), before + 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(texts(), QStringList{"kept"});

    service->deleteItem(find("kept"));
    EXPECT_TRUE(service->items().isEmpty());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ClipboardServiceTest, ClearKeepsPinnedInOrderOrEmptiesTheFile)
{
    service->start();
    for (const char* t : {"a", "b", "c", "d"})
        copyAndTick(QString::fromLatin1(t));
    // Pinning leaves the order alone. The list runs d, c, b, a from the top, so clearing the loose
    // entries must leave c before a.
    service->togglePin(find("a"));
    service->togglePin(find("c"));

    service->clear(false);
    EXPECT_EQ(texts(), (QStringList{"c", "a"}));
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(*onDisk(), service->items());

    service->clear(true);
    EXPECT_TRUE(service->items().isEmpty());
    background.runPending();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Clearing all leaves a file with an empty list rather than removing it.
    EXPECT_EQ(f.readAll(), "[]");

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits that st_mode also carries. The test never creates the
    // Quillbay directory itself, so both modes come from the saving code: owner access only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("Quillbay")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ClipboardServiceTest, WriteBackIsNotCapturedAndTheNextForeignCopyIs)
{
    ClipItem text;
    text.id = QUuid::createUuid();
    text.text = QStringLiteral(" spaced ");
    ClipItem link = text;
    link.kind = Kind::link;
    ClipItem image;
    image.kind = Kind::image;
    image.imageData = QByteArray("\x89PNG", 4);
    // The declared type differs from what the bytes look like, so the check below passes only if
    // the item's own type is used for the pasteboard.
    image.imageType = QStringLiteral("public.tiff");
    ClipItem imageWithoutType = image;
    imageWithoutType.imageType.reset();
    ClipItem files;
    files.kind = Kind::files;
    files.paths = QStringList{"/tmp/x y", "/tmp/z"};
    ClipItem noFiles;
    noFiles.kind = Kind::files;

    service->start();
    copyAndTick(QStringLiteral("history"));
    const QList<ClipItem> history = service->items();
    for (const ClipItem& item : {text, link, image, imageWithoutType, files, noFiles}) {
        SCOPED_TRACE(item.kind.rawValue().toStdString());
        // No tick follows this copy, so it is still unseen when the write-back replaces it. The
        // single tick afterwards must capture neither of the two, and no part of "stale" may
        // remain beside the new contents.
        pasteboard.copyText(QStringLiteral("stale"));
        service->copy(item);
        tick();
        EXPECT_EQ(service->items(), history);
        const Contents& c = pasteboard.contents;
        // A string is expected for text and links alone. For images and files it must be absent,
        // which also shows that the stale string was cleared.
        EXPECT_EQ(c.string, item.kind == Kind::text || item.kind == Kind::link ? item.text : std::nullopt);
        EXPECT_EQ(c.files, item.urls());
        if (item.imageType)
            EXPECT_EQ(c.data.value(*item.imageType), item.imageData);
        else
            EXPECT_TRUE(c.data.isEmpty());
    }
    copyAndTick(QStringLiteral("foreign"));
    EXPECT_EQ(texts(), (QStringList{"foreign", "history"}));
}

TEST_F(ClipboardServiceTest, SavesAreWrittenInOrderOfTheChanges)
{
    service->start();
    copyAndTick(QStringLiteral("a"));
    copyAndTick(QStringLiteral("b"));
    service->deleteItem(find("a"));
    // Two captures and one deletion give three queued saves; they are not merged into one.
    EXPECT_EQ(background.pendingWrites(path), 3);
    const auto last = onDisk();
    ASSERT_TRUE(last);
    EXPECT_EQ(*last, service->items());
    EXPECT_EQ(background.writesDone(path), 3);
}

// Each snapshot is the list at the time of its change, not the list at the time of writing.
TEST_F(ClipboardServiceTest, EachSaveWritesItsOwnSnapshot)
{
    // Keeps each submitted write as a job that the test runs by hand, one at a time, and discards
    // other background work. One writer serves any path.
    class Stepping final : public Background {
    public:
        class Writer final : public SerialWriter {
        public:
            void submit(std::function<void()> write) override { jobs.push_back(std::move(write)); }
            void flush() override {}
            std::deque<std::function<void()>> jobs;
        };
        void run(Priority, std::function<void()>) override {}
        void runOnUserFiles(std::function<void()>) override {}
        std::shared_ptr<SerialWriter> writer(const QString&) override { return w; }
        void flushAll() override {}
        std::shared_ptr<Writer> w = std::make_shared<Writer>();
    } stepping;
    // Shares pasteboard and clock with the fixture's service, which is never started here, so
    // captures and saves come from this one alone.
    ClipboardService s(settings, pasteboard, app, clock, stepping, path);
    s.start();
    copyAndTick(QStringLiteral("a"));
    copyAndTick(QStringLiteral("b"));
    ASSERT_EQ(stepping.w->jobs.size(), 2u);
    // Runs the first save after the list already holds both entries. Had the job looked at the
    // list now, the file would contain "b" as well.
    stepping.w->jobs.front()();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto first = ClipItem::decodeHistory(f.readAll());
    ASSERT_TRUE(first && first->size() == 1);
    EXPECT_EQ(first->first().text, QStringLiteral("a"));
}

TEST_F(ClipboardServiceTest, LoadsTheFileAndLeavesAnUnreadableOneAlone)
{
    service->start();
    copyAndTick(QStringLiteral("older"));
    copyAndTick(QStringLiteral("newer"));
    // The file has to exist on disk before the next constructor reads it.
    service->flushPendingWrites();
    const QList<ClipItem> saved = service->items();

    ClipboardService reloaded(settings, pasteboard, app, clock, background, path);
    EXPECT_EQ(reloaded.items(), saved);
    EXPECT_FALSE(reloaded.isWatching());

    // Well-formed JSON whose entry has a kind the decoder does not accept. That makes the whole
    // history unreadable, so the service starts empty.
    const QByteArray broken = R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","kind":"note","date":1,"pinned":false}])";
    {
        // The inner scope closes the file, which flushes the bytes before the next service loads
        // them.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(broken);
    }
    ClipboardService empty(settings, pasteboard, app, clock, background, path);
    EXPECT_TRUE(empty.items().isEmpty());
    // Runs any save the constructor might have queued, so the comparison below would expose an
    // overwrite of the unreadable file.
    background.runPending();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), broken);
}

TEST_F(ClipboardServiceTest, QuitWithClearOnQuitLeavesThePinnedEntriesForTheNextLaunch)
{
    service->start();
    copyAndTick(QStringLiteral("pinned"));
    copyAndTick(QStringLiteral("loose"));
    service->togglePin(find("pinned"));

    // What the application does at quit with clearOnQuit on.
    service->clear(false);
    // Runs the queued saves at once instead of leaving them to the background, since a write still
    // waiting at quit would be lost and the loose entry would return.
    service->flushPendingWrites();
    EXPECT_EQ(background.pendingWrites(path), 0);

    ClipboardService nextLaunch(settings, pasteboard, app, clock, background, path);
    ASSERT_EQ(nextLaunch.items().size(), 1);
    EXPECT_EQ(nextLaunch.items().first().text, QStringLiteral("pinned"));
    EXPECT_TRUE(nextLaunch.items().first().pinned);
}
