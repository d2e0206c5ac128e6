// The shared file and JSON readers against hostile input: nothing hangs, nothing recurses without end,
// nothing is read past what a regular file holds.
#include "Platform/JsonReader.h"
#include "Platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Status = SafeFile::Read::Status;

// Uses lstat, so a symbolic link would report its own bits and not those of its target. The mask
// 07777 drops the file type and keeps the permission bits with setuid, setgid and sticky, so a
// plain owner-only file compares equal to 0600. A path that can't be examined gives -1, which no
// real mode equals.
int mode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Truncates whatever was at the path. The ASSERT needs a void function and returns from this
// helper only: after a failed open the calling test is marked failed but runs on. The bytes are
// flushed when f goes out of scope, so a reader called afterwards sees them.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs the read on a thread of its own so that a read that hangs fails the test instead of stopping it.
std::optional<SafeFile::Read> readGuarded(const QString& path, qint64 cap)
{
    // The path and the cap are captured by value and the task is held by a shared pointer, because
    // after a timeout this function returns while the thread may still be inside the read.
    // References to its locals would then dangle.
    auto task = std::make_shared<std::packaged_task<SafeFile::Read()>>([=] { return SafeFile::readRegularFile(path, cap); });
    auto result = task->get_future();
    // Detached, since joining a hung thread would hang the test as well. A future from a
    // packaged_task doesn't wait in its destructor, unlike one from std::async, so the early
    // return below really returns.
    std::thread([task] { (*task)(); }).detach();
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        return std::nullopt;
    // Reached only when the task has finished; an exception thrown by the read would be rethrown
    // here.
    return result.get();
}

} // namespace

// Builds one entry of each kind in a temporary folder and reads them all with a cap of 1000 bytes.
// The 5-byte file fits, while the 2000-byte one is refused whole: its bytes must come back empty,
// not cut to 1000.
TEST(SafeFile, ReadsOnlyRegularFilesWithinTheirSize)
{
    QTemporaryDir dir;
    auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    write(at("small"), "hello");
    write(at("large"), QByteArray(2000, 'x'));
    ASSERT_EQ(::symlink(QFile::encodeName(at("small")).constData(), QFile::encodeName(at("link")).constData()), 0);
    // Links to devices that never reach an end of file. A reader that judged the link and not its
    // target, or read until the end, would go on without limit.
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(at("zero")).constData()), 0);
    ASSERT_EQ(::symlink("/dev/urandom", QFile::encodeName(at("random")).constData()), 0);
    // Nobody opens this pipe for writing, so an ordinary blocking open for reading would wait
    // forever. This is the case that most needs the guarded read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));

    struct Case {
        const char* name;
        Status status;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"small", Status::ok, "hello"},
        {"link", Status::ok, "hello"}, // a link to a regular file is fine
        {"large", Status::unreadable, {}},
        {"zero", Status::unreadable, {}},
        {"random", Status::unreadable, {}},
        {"fifo", Status::unreadable, {}},
        {"folder", Status::unreadable, {}},
        {"absent", Status::missing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readGuarded(at(c.name), 1000);
        ASSERT_TRUE(read) << "the read did not return";
        EXPECT_EQ(read->status, c.status);
        EXPECT_EQ(read->bytes, c.bytes);
        // A reason goes with unreadable and with nothing else. For "absent" the status is missing,
        // so both sides are true: the reason is empty and the status differs from unreadable.
        EXPECT_EQ(read->reason.isEmpty(), c.status != Status::unreadable);
    }
}

// Follows one path through its life: nothing there, a bad copy moved aside twice, then a fresh
// save. The last part checks that a save which can't succeed reports why.
TEST(SafeFile, KeepsTheNewestUnreadableCopyAsideForItsOwnerOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.json");
    const QString aside = SafeFile::unreadableCopyPath(path);
    EXPECT_EQ(aside, path + ".unreadable");
    EXPECT_TRUE(SafeFile::keepUnreadableAside(path)); // nothing to keep
    EXPECT_FALSE(QFile::exists(aside));

    // Two rounds, so that the second finds a copy already aside. It must replace that copy: after
    // round two the aside file holds "[{newer" and the older bytes are gone.
    for (const QByteArray& bytes : {QByteArray("[{older"), QByteArray("[{newer")}) {
        write(path, bytes);
        // Opens the file to group and others first. The 0600 expected of the copy can then come
        // only from keepUnreadableAside, not from the mode the file happened to be created with.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        ASSERT_TRUE(SafeFile::keepUnreadableAside(path));
        EXPECT_FALSE(QFile::exists(path));
        QFile f(aside);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
        EXPECT_EQ(mode(aside), 0600);
    }

    QString error;
    // The loop has moved the file away, so this save creates it anew, and the new file must be
    // private to its owner too.
    ASSERT_TRUE(SafeFile::writeAtomically(path, "[]", &error)) << error.toStdString();
    EXPECT_EQ(mode(path), 0600);
    // A folder with something in it now stands where the file should go, and a file can't be
    // renamed over a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("blocked.json"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("blocked.json/inside"));
    EXPECT_FALSE(SafeFile::writeAtomically(dir.filePath("blocked.json"), "[]", &error));
    EXPECT_FALSE(error.isEmpty());
}

// The save runs in a forked child that kills itself from inside the write callback. The parent
// then looks at what the folder holds.
TEST(SafeFile, ASaveKilledHalfwayLeavesTheOldFileAndNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("history.json");
    ASSERT_TRUE(SafeFile::writeAtomically(path, "[\"old\"]"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Only the child enters here. Neither SIGKILL nor _exit runs destructors, so the child's copy
    // of dir can't delete the folder that the parent is about to inspect.
    if (child == 0) {
        SafeFile::writeAtomically(path, [](QIODevice& out) {
            out.write(QByteArray(1 << 20, 'x'));
            ::raise(SIGKILL); // as kill -9 or a crash in the middle of a large save would
            return true;
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells the two ways out of the child apart. Had the callback not been reached, the child
    // would have ended through _exit(0) and the checks below would prove nothing about an
    // interrupted save.
    ASSERT_TRUE(WIFSIGNALED(status));
    // Hidden and system entries are listed as well, so a leftover temporary file with a dot name
    // would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"history.json"});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "[\"old\"]");
}

TEST(JsonReader, ReadsStrictJsonIntoVariants)
{
    struct Case {
        const char* name;
        // Built from a literal, a QByteArray stops at the first zero byte. The UTF-16 case
        // therefore gives its length, 6, to keep the zeros in the text.
        QByteArray text;
        QVariant expected; // invalid: the text fails
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"whole and real stay apart", "[60, 60.0, -0, 1.5e2]",
         QVariantList{qlonglong(60), 60.0, qlonglong(0), 150.0}},
        {"whole past 64 bits reads as real", "18446744073709551616", 18446744073709551616.0},
        {"out of range reads as infinity", "[1e400, -1e400, 1e-400]", QVariantList{inf, -inf, 0.0}},
        {"escapes and a surrogate pair", R"(["a\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00"])",
         QVariantList{QString::fromUtf8("a\"\\/\b\f\n\r\t\u00e9\U0001F600")}},
        {"objects, null, booleans", R"({"a":{"b":[true,false,null]},"a2":1})",
         QVariantMap{{"a", QVariantMap{{"b", QVariantList{true, false, QVariant()}}}}, {"a2", qlonglong(1)}}},
        {"byte order mark and white space", "\xEF\xBB\xBF \r\n\t[]\n", QVariantList{}},
        {"trailing comma", "[1,]", {}},
        {"leading comma", "[,1]", {}},
        {"object trailing comma", R"({"a":1,})", {}},
        {"two values", "[] []", {}},
        {"truncated", R"({"a":[1,2)", {}},
        {"lone surrogate", R"(["\ud800"])", {}},
        {"invalid UTF-8", "[\"\xC3\x28\"]", {}},
        {"overlong UTF-8", "[\"\xC0\xAF\"]", {}},
        {"control character", "[\"a\nb\"]", {}},
        {"leading zero", "[01]", {}},
        {"bare dot", "[1.]", {}},
        {"UTF-16", QByteArray("\xFF\xFE[\0]\0", 6), {}},
        // Long strings take the eight-bytes-at-a-time path: what it must still catch.
        {"long string with a late escape", R"(["abcdefghijklmnopq\nrstuvwxyz0123456789"])",
         QVariantList{QStringLiteral("abcdefghijklmnopq\nrstuvwxyz0123456789")}},
        {"long string with a late non-ASCII letter", "[\"abcdefghijklmnopq\xC3\xA9rstuvwxyz\"]",
         QVariantList{QString::fromUtf8("abcdefghijklmnopq\u00e9rstuvwxyz")}},
        {"long string with a late control character", "[\"abcdefghijklmnopq\x01rstuvwxyz\"]", {}},
        {"long string with late invalid UTF-8", "[\"abcdefghijklmnopq\xFFrstuvwxyz\"]", {}},
        {"long string without its end", "[\"abcdefghijklmnopqrstuvwxyz", {}},
        {"single quotes", "['a']", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonReader r(c.text);
        // One value is read first and finish() then gives the verdict on the whole text. For "[]
        // []" the first array reads well, and it is finish() that must reject what follows it.
        const QVariant v = r.readVariant();
        const bool ok = r.finish();
        EXPECT_EQ(ok, c.expected.isValid());
        if (ok) {
            EXPECT_EQ(v, c.expected);
        }
    }
    // QVariant compares numbers across types: the kinds themselves.
    JsonReader r("[60, 60.0]");
    // 60 and 60.0 compare equal as variants, so the table above can't tell a whole number from a
    // real one. The type ids can.
    const QVariantList kinds = r.readVariant().toList();
    ASSERT_EQ(kinds.size(), 2);
    EXPECT_EQ(kinds.at(0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(kinds.at(1).typeId(), QMetaType::Double);
}

// Building a variant is limited in depth, while stepping over a value is not. Callers rely on the
// pair: try to read, and on failure rewind and skip.
TEST(JsonReader, NestingIsBoundedButSkippingIsNot)
{
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    {
        JsonReader r(deep);
        EXPECT_FALSE(r.readVariant().isValid());
        EXPECT_TRUE(r.failedOnDepth());
        // The failure sticks to the reader, so finish() reports it too.
        EXPECT_FALSE(r.finish());
    }
    {
        JsonReader r(deep);
        EXPECT_TRUE(r.skipValue());
        EXPECT_TRUE(r.finish());
    }
    {
        // The deepest a value may go, and one more.
        const int n = JsonReader::kMaxDepth;
        // Pins the limit from both sides: kMaxDepth brackets are accepted and one more is refused.
        const QByteArray deepest = QByteArray(n, '[') + QByteArray(n, ']');
        const QByteArray tooDeep = QByteArray(n + 1, '[') + QByteArray(n + 1, ']');
        JsonReader ok(deepest);
        EXPECT_TRUE(ok.readVariant().isValid());
        JsonReader over(tooDeep);
        EXPECT_FALSE(over.readVariant().isValid());
    }
    {
        // A deep value can be stepped over after rewinding, and the rest still read.
        const QByteArray text = R"({"deep":)" + deep + R"(,"next":"x"})";
        JsonReader r(text);
        ASSERT_TRUE(r.enterObject());
        QByteArray key;
        ASSERT_TRUE(r.nextMember(&key));
        // Taken after the key has been read, so rewinding lands just before the deep value. The
        // rewind must also clear the failure, or the skip and the next member would fail with it.
        const JsonReader::Mark before = r.mark();
        EXPECT_FALSE(r.readVariant().isValid());
        r.rewind(before);
        EXPECT_TRUE(r.skipValue());
        ASSERT_TRUE(r.nextMember(&key));
        EXPECT_EQ(key, "next");
        EXPECT_EQ(r.readVariant(), QVariant(QStringLiteral("x")));
        // False here means the closing brace, not an error; the finish() that follows is what
        // tells the two apart.
        EXPECT_FALSE(r.nextMember(&key));
        EXPECT_TRUE(r.finish());
    }
    {
        // The outer array is never closed. Brackets open to depth 4, and a skip that also counted
        // the quoted brace would fall 3, 2, 1, 0 before ",2," and wrongly report a complete value.
        const QByteArray cut = R"([{"a":[1,{"b":"}"}]},2,)";
        JsonReader r(cut);
        EXPECT_FALSE(r.skipValue());
    }
}
