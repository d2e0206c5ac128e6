// The real pasteboard on an X server, against xclip, a Qt owner of our own and owners that misbehave.
#include "FakeActiveApplication.h"
#include "FakeBackground.h"
#include "FakeClock.h"
#include "MemoryDefaults.h"
#include "Modules/Clipboard/ClipboardService.h"
#include "Platform/Linux/ThreadPoolBackground.h"
#include "Platform/X11/X11Pasteboard.h"
#include "Services/SettingsStore.h"
#include "support/TestImages.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Joins a real X11 pasteboard and its reader threads to a service whose clock, background writer,
// defaults and active application are fakes. A test therefore decides when the service checks the
// pasteboard, while the selection traffic itself is genuine.
class X11Clipboard : public ::testing::Test {
protected:
    X11Clipboard()
    {
        // Captured items take their appName from here, which the first test checks.
        app.current = ActiveApplication::Info{QStringLiteral("xclip"), QStringLiteral("xclip")};
        service.start();
    }

    // The QFile is closed and flushed when it goes out of scope on return, so the path handed back
    // names a complete file.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // Runs a command to its end while our event loop keeps answering requests for our selection.
    QByteArray run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(program, args);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(p.waitForStarted()) << program.toStdString();
        // waitForFinished() would not do here: when this process owns the selection, xclip waits
        // for data that our event loop has to hand over, and each would wait for the other until
        // the timeout.
        EXPECT_TRUE(waitUntil([&] { return p.state() == QProcess::NotRunning; }, 10000));
        return p.readAllStandardOutput();
    }

    // xclip stays behind as the owner; its output goes nowhere, so nothing waits for it.
    void xclipCopy(const QString& path, const QString& target = {}, const char* selection = "clipboard")
    {
        QStringList args{QStringLiteral("-selection"), QString::fromLatin1(selection), QStringLiteral("-i"), path};
        if (!target.isEmpty())
            args << QStringLiteral("-t") << target;
        QProcess p;
        p.setStandardInputFile(QProcess::nullDevice());
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(QStringLiteral("xclip"), args);
        // Blocking is fine for a copy: xclip reads the file, leaves a child behind as the owner
        // and exits without needing anything from our event loop.
        ASSERT_TRUE(p.waitForFinished(10000));
    }

    QByteArray xclipPaste(const QString& target = {})
    {
        QStringList args{QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")};
        if (!target.isEmpty())
            args << QStringLiteral("-t") << target;
        return run(QStringLiteral("xclip"), args);
    }

    // A copy by another program shows up as a change of the count, and once the read that the check
    // it schedules starts is done, in the history.
    void captureAfter(qint64 before)
    {
        // The caller has to read the count before it starts the copy. Read afterwards, it could
        // already include the change, and this wait would run out. A failed ASSERT leaves just
        // this helper, not the calling test.
        ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() != before; }));
        pollOnce();
    }
    void pollOnce()
    {
        // No time passes, but a check that is already due runs and may start a read. The read ends
        // later, with the event loop's help, hence the wait.
        clock.advance(0);
        ASSERT_TRUE(waitUntil([&] { return !service.isReading(); }, 10000));
    }

    // Starts a helper owner and waits until the selection is its own.
    void startOwner(QProcess& owner, const QString& helper, const QStringList& args)
    {
        owner.start(qEnvironmentVariable("QB_HELPERS") + QStringLiteral("/") + helper, args);
        // The helper prints "ready" once it owns the selection, so a test that goes on from here
        // cannot race with its start.
        ASSERT_TRUE(owner.waitForReadyRead(10000)) << qPrintable(helper);
        ASSERT_EQ(owner.readLine().trimmed(), "ready");
    }

    // The order of these members matters: the service is built from references to the ones above
    // it, so it comes last and is destroyed first. The pasteboard likewise follows the readers it
    // uses.
    QTemporaryDir dir;
    ThreadPoolBackground readers;
    X11Pasteboard pasteboard{readers};
    MemoryDefaults defaults;
    SettingsStore settings{defaults};
    FakeActiveApplication app;
    FakeClock clock;
    FakeBackground background;
    ClipboardService service{settings, pasteboard, app, clock, background, dir.filePath("clipboard.json")};
};

} // namespace

TEST_F(X11Clipboard, CopiesOfTextAnImageAndFilesAreCaptured)
{
    qint64 before = pasteboard.changeCount();
    xclipCopy(file("text", "copied by xclip \u00e9"));
    captureAfter(before);
    // The newest item is at index 0, so each later step finds its own copy there while the size
    // grows from 1 to 3.
    ASSERT_EQ(service.items().size(), 1);
    EXPECT_EQ(service.items().at(0).kind, ClipItem::Kind::text);
    EXPECT_EQ(service.items().at(0).text, QStringLiteral("copied by xclip \u00e9"));
    EXPECT_EQ(service.items().at(0).appName, QStringLiteral("xclip"));

    const QByteArray png = pngBytes(4, 3);
    before = pasteboard.changeCount();
    xclipCopy(file("image.png", png), QStringLiteral("image/png"));
    captureAfter(before);
    ASSERT_EQ(service.items().size(), 2);
    EXPECT_EQ(service.items().at(0).kind, ClipItem::Kind::image);
    // The X target image/png is stored under the name public.png, and the bytes are kept exactly
    // as the owner sent them.
    EXPECT_EQ(service.items().at(0).imageType, QStringLiteral("public.png"));
    EXPECT_EQ(service.items().at(0).imageData, png);
    EXPECT_EQ(service.items().at(0).detail(), QStringLiteral("4 \u00D7 3"));

    before = pasteboard.changeCount();
    xclipCopy(file("list", "# a comment\r\nfile:///tmp/a%20b.txt\r\nhttps://example.com/x\r\nfile:///tmp/c\r\n"),
              QStringLiteral("text/uri-list"));
    captureAfter(before);
    ASSERT_EQ(service.items().size(), 3);
    EXPECT_EQ(service.items().at(0).kind, ClipItem::Kind::files);
    // Of the four lines sent, the comment and the https address are dropped, since neither names a
    // local file. The other two lose their scheme, and %20 becomes a space: a%20b.txt gives
    // "/tmp/a b.txt".
    EXPECT_EQ(service.items().at(0).paths, (QStringList{"/tmp/a b.txt", "/tmp/c"}));
}

TEST_F(X11Clipboard, PrimarySelectionIsNeverCounted)
{
    // Read before both copies, so that a change counted for either of them would show in the final
    // comparison.
    const qint64 before = pasteboard.changeCount();
    xclipCopy(file("selected", "selected text"), {}, "primary");
    xclipCopy(file("copied", "copied text"));
    // Once the new text is readable, both owners' notices are in our queue, the primary one first.
    ASSERT_TRUE(waitUntil([&] { return xclipPaste() == "copied text"; }));
    ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() != before; }));
    drainEvents();
    // Exactly one more, for the clipboard copy. Had the primary selection been counted too, the
    // result would be before + 2. The drain above gives a surplus notice the chance to arrive.
    EXPECT_EQ(pasteboard.changeCount(), before + 1);
}

TEST_F(X11Clipboard, OwnerOfferingSeveralTypes)
{
    struct Case {
        const char* name;
        QStringList types; // TYPE=FILE pairs
        bool captured;
    };
    // The hinted cases offer this readable text as well, so an empty history there comes from the
    // hint and not from a lack of anything to capture.
    const QString text = file("secret", "hunter2");
    const Case cases[] = {
        {"password manager hint", {"text/plain=" + text, "x-kde-passwordManagerHint=" + file("hint", "secret")},
         false},
        {"prefixed hint", {"text/plain=" + text, "text/x-kde-passwordManagerHint=" + file("hint2", "secret")}, false},
        {"file manager list", {"x-special/gnome-copied-files=" + file("gnome", "copy\nfile:///tmp/g%201\nfile:///tmp/g2")},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the history so that the sizes checked below belong to this case alone.
        service.clear(true);
        // The count may move first for the previous owner's exit: the read it starts still finds
        // this owner, asked with the server's time of now, which no owner takes for a stale request.
        const qint64 before = pasteboard.changeCount();
        QProcess owner;
        startOwner(owner, QStringLiteral("qb-clipowner"), c.types);
        captureAfter(before);
        if (c.captured) {
            ASSERT_EQ(service.items().size(), 1);
            // The leading "copy" line is the operation and not a path. In g%201 the escape is %20
            // followed by a plain 1, so the name becomes "g 1".
            EXPECT_EQ(service.items().at(0).paths, (QStringList{"/tmp/g 1", "/tmp/g2"}));
        } else {
            EXPECT_TRUE(service.items().isEmpty());
        }
        owner.kill();
        // Waits until the process is gone, so that the QProcess is not destroyed while its child
        // still runs and the next owner starts without this one.
        owner.waitForFinished();
    }
}

TEST_F(X11Clipboard, WriteBackIsReadableAndNotCapturedAgain)
{
    // The kind is left at its default, and the plain paste below shows that such an item is
    // written as text.
    ClipItem text;
    text.id = QUuid::createUuid();
    text.text = QStringLiteral("written back \u00fc");
    service.copy(text);
    EXPECT_EQ(xclipPaste(), "written back \xc3\xbc");

    ClipItem image;
    image.kind = ClipItem::Kind::image;
    image.imageData = pngBytes(4, 3);
    image.imageType = QStringLiteral("public.png");
    service.copy(image);
    // The way back from the stored name: public.png is offered as image/png, with the bytes
    // untouched.
    EXPECT_EQ(xclipPaste(QStringLiteral("image/png")), *image.imageData);

    ClipItem files;
    files.kind = ClipItem::Kind::files;
    files.paths = QStringList{"/tmp/x y", "/tmp/z"};
    service.copy(files);
    // Both sides are compared as parsed URLs, so the test does not depend on how the list escapes
    // the space in "/tmp/x y" or ends its lines.
    EXPECT_EQ(QtPasteboard::localFileURLs(xclipPaste(QStringLiteral("text/uri-list"))), files.urls());
    const QByteArray gnome = xclipPaste(QStringLiteral("x-special/gnome-copied-files"));
    EXPECT_TRUE(gnome.startsWith("copy\n"));
    EXPECT_EQ(QtPasteboard::localFileURLs(gnome), files.urls());

    // The reads above were served by our own event loop, so any notice of our writes has arrived.
    const qint64 after = pasteboard.changeCount();
    drainEvents();
    EXPECT_EQ(pasteboard.changeCount(), after);
    // Runs a check that our own writes might have scheduled. Without it the empty history below
    // would prove little.
    clock.advance(0);
    EXPECT_TRUE(service.items().isEmpty());

    // A foreign copy is still captured after our own writes, so the service has skipped just those
    // and has not stopped watching.
    xclipCopy(file("next", "next foreign copy"));
    captureAfter(after);
    ASSERT_EQ(service.items().size(), 1);
    EXPECT_EQ(service.items().at(0).text, QStringLiteral("next foreign copy"));
}

TEST_F(X11Clipboard, LargeCopiesComeInPiecesUpToTheImageLimit)
{
    struct Case {
        const char* name;
        qsizetype bytes;
        const char* target;
        bool captured;
    };
    // The image limit is inclusive: kImageLimit bytes are captured and one byte more is not. The
    // bytes are no real image, so the capture has to go by the offered target and the size,
    // without decoding them.
    const Case cases[] = {
        {"3 MiB image", 3 * 1024 * 1024, "image/png", true},
        {"image at the limit", ClipboardService::kImageLimit, "image/png", true},
        {"image over the limit", ClipboardService::kImageLimit + 1, "image/png", false},
        {"20 MiB text", 20 * 1024 * 1024, "UTF8_STRING", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.clear(true);
        QByteArray bytes(c.bytes, 'x');
        // Marks the start of each 4096-byte block with a letter from a to z in turn: 'a' at 0, 'b'
        // at 4096, and 'a' again at 106496. Pieces joined in the wrong order then tend to show,
        // which a run of equal bytes would hide. All of it is ASCII, so it is valid as UTF-8 text
        // too.
        for (qsizetype i = 0; i < bytes.size(); i += 4096)
            bytes[i] = char('a' + (i / 4096) % 26);
        const qint64 before = pasteboard.changeCount();
        xclipCopy(file(QString::fromLatin1(c.name), bytes), QString::fromLatin1(c.target));
        captureAfter(before);
        // captureAfter() has already waited for the read to end, so an empty history means refused
        // and not merely late.
        if (!c.captured) {
            EXPECT_TRUE(service.items().isEmpty());
            continue;
        }
        ASSERT_EQ(service.items().size(), 1);
        const ClipItem& e = service.items().at(0);
        // EXPECT_TRUE on a comparison and not EXPECT_EQ, which would print megabytes of data on a
        // failure.
        if (e.kind == ClipItem::Kind::image)
            EXPECT_TRUE(e.imageData == bytes);
        else
            EXPECT_TRUE(e.text == QString::fromLatin1(bytes));
    }
}

TEST_F(X11Clipboard, AnOwnerThatNeverAnswersHoldsUpNothingAndTheNextCopyIsCaptured)
{
    // Each list is the helper's command line. Its first entry picks the way the owner misbehaves
    // and also labels the printed stall.
    const QStringList cases[] = {
        {QStringLiteral("silent")},
        {QStringLiteral("targets-only"), QStringLiteral("image/png")},
        {QStringLiteral("incr-stall"), QStringLiteral("image/png"), QStringLiteral("1000000")},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        service.clear(true);
        QProcess owner;
        qint64 before = pasteboard.changeCount();
        startOwner(owner, QStringLiteral("qb-badowner"), args);
        // Waits for the count alone and not through captureAfter(), because the ticker has to run
        // before pollOnce() starts the read that is measured.
        ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() != before; }));

        // The longest the main thread went without running a timer, while the read ran its budget.
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer ticker;
        // A coarse timer may be shifted to save wake-ups, which would blur the gaps measured here.
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            // restart() returns the time since the last tick and starts the next gap in one step.
            longest = std::max(longest, sinceTick.restart());
        });
        ticker.start(2);
        sinceTick.start();
        pollOnce();
        ticker.stop();
        // Adds the gap from the last tick to the end of the read. No tick closes that one, so a
        // stall at the very end would go unseen.
        longest = std::max(longest, sinceTick.elapsed());
        std::printf("[ stall    ] %s: longest main-thread stall %lld ms\n", qPrintable(args.first()),
                    static_cast<long long>(longest));
        // Qt's own read would block here for 5 s per request; ours never waits on the owner.
        EXPECT_LT(longest, X11Pasteboard::kReadBudgetMs / 4);
        EXPECT_TRUE(service.items().isEmpty());

        before = pasteboard.changeCount();
        // The bad owner is still running here and is killed only after the checks, so the recovery
        // does not depend on its exit.
        xclipCopy(file("good", "a good copy"));
        captureAfter(before);
        ASSERT_EQ(service.items().size(), 1);
        EXPECT_EQ(service.items().at(0).text, QStringLiteral("a good copy"));
        owner.kill();
        owner.waitForFinished();
    }
}

TEST_F(X11Clipboard, AnOwnerDyingInTheMiddleOfATransferLeavesNothing)
{
    const qint64 before = pasteboard.changeCount();
    QProcess owner;
    startOwner(owner, QStringLiteral("qb-badowner"),
               {QStringLiteral("incr-die"), QStringLiteral("image/png"), QStringLiteral("1000000")});
    captureAfter(before);
    ASSERT_TRUE(waitUntil([&] { return owner.state() == QProcess::NotRunning; }, 10000))
        << "the owner should have gone after the first chunk";
    // Its exit moves the count once more: the read that follows finds no owner at all.
    pollOnce();
    EXPECT_TRUE(service.items().isEmpty());
    // Runs the queued background work first. Otherwise the zero below could just mean that a write
    // of the history file was still waiting.
    background.runPending();
    EXPECT_EQ(background.writesDone(service.historyPath()), 0);
}
