/*
 * These tests check the small helpers under the services with fakes in place of the desktop, and
 * real temporary files where a file format or folder mode matters. Most of the service tests build
 * a Fixture, which installs the fakes, then drive a static service and read back what the fakes
 * recorded. The login entry, folder and JSON tests go to disk and compare exact text, modes and
 * value kinds. Time moves only when a test advances the fake clock, so delays are checked without
 * waiting.
 */
#include "FakeClock.h"
#include "FakePlatform.h"
#include "Platform/Facility.h"
#include "Platform/Linux/JsonFileDefaults.h"
#include "Platform/Linux/XdgLoginItem.h"
#include "Platform/XdgPaths.h"
#include "RecordingPanel.h"
#include "Services/AppPaths.h"
#include "Services/FileChooser.h"
#include "Services/ForegroundSession.h"
#include "Services/LaunchAtLogin.h"
#include "Utilities/RelativeTime.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

#include <sys/stat.h>

namespace {

// Members are built from top to bottom and destroyed in reverse, so each fake exists before the
// scoped install that points at it and outlives that install. Keep the fakes above the installs
// when adding one.
struct Fixture {
    Fixture()
    {
        // The session depth is static and would carry over from an earlier test in the same
        // process. By the time this body runs the fakes are already installed.
        ForegroundSession::resetForTesting();
        panel.expanded = false;
    }
    FakeClock clock;
    FakeApplication app;
    FakeFileDialogs dialogs;
    FakeLoginItem login;
    Platform::ScopedInstall<Application> a{&app};
    Platform::ScopedInstall<FileDialogs> f{&dialogs};
    Platform::ScopedInstall<LoginItem> l{&login};
    ScopedClock c{&clock};
    RecordingPanel panel;
};

// Gives the nine permission bits only, without the file type. A failed stat gives -1, which no
// expected mode equals, so a missing path cannot pass as a match.
int mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

TEST(ForegroundSession, DepthPolicyAndActivation)
{
    Fixture fx;
    ForegroundSession::begin();
    ForegroundSession::begin();
    ForegroundSession::end();
    // Two begins and one end leave depth 1, so the app must still be regular; only the end that
    // reaches 0 turns it back into an accessory.
    EXPECT_EQ(ForegroundSession::depth(), 1);
    EXPECT_EQ(fx.app.policy, Application::Policy::Regular);
    EXPECT_EQ(fx.app.activations, 2); // every begin activates
    ForegroundSession::end();
    EXPECT_EQ(fx.app.policy, Application::Policy::Accessory);
    ForegroundSession::end(); // unmatched: stays at 0 and sets accessory again
    EXPECT_EQ(ForegroundSession::depth(), 0);
    // The log shows what the counters cannot: the second begin activates without setting the
    // policy again, and the first end, from 2 to 1, makes no call at all.
    EXPECT_EQ(fx.app.calls, (QStringList{"regular", "activate", "activate", "accessory", "accessory"}));
}

TEST(FileChooser, CancelAndChooseOrdering)
{
    for (bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "choose" : "cancel");
        Fixture fx;
        // Starts with a value so that a cancel has to overwrite it with nothing; starting empty, a
        // completion that passed on no answer would look the same.
        std::optional<QString> got = QStringLiteral("untouched");
        int depthSeen = -1;
        int completions = 0;
        FileChooser::pick(&fx.panel, "Choose an image to inspect.", {"image"}, [&](std::optional<QString> p) {
            got = p;
            depthSeen = ForegroundSession::depth();
            ++completions;
        });
        // The dialog is still unanswered here, so the hold and the session must both have begun
        // inside pick.
        EXPECT_TRUE(fx.panel.held);
        EXPECT_EQ(ForegroundSession::depth(), 1);
        EXPECT_EQ(fx.dialogs.lastMessage, "Choose an image to inspect.");
        EXPECT_EQ(fx.dialogs.lastTypes, QStringList{"image"});

        fx.dialogs.answerFile(choose ? std::optional<QString>("/tmp/a.png") : std::nullopt);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(depthSeen, 0); // the session ended before the completion ran
        EXPECT_EQ(got.has_value(), choose);
        // A cancel ends the hold at once; a chosen file keeps the panel up a moment longer.
        EXPECT_EQ(fx.panel.log().last(), choose ? "release 0.4" : "release 0");
        if (choose) {
            // The release is due at 0.4 s: at 0.39 the panel is still held, at 0.41 it is not.
            // Stepping around the limit avoids depending on how 0.4 itself is rounded.
            fx.clock.advance(0.39);
            EXPECT_TRUE(fx.panel.held);
            fx.clock.advance(0.02);
        }
        EXPECT_FALSE(fx.panel.held);
    }
}

TEST(LaunchAtLogin, ChangesOnlyWhatDiffers)
{
    Fixture fx;
    fx.login.current = LoginItem::Status::Enabled;
    EXPECT_TRUE(LaunchAtLogin::isEnabled());
    LaunchAtLogin::setEnabled(true);
    EXPECT_EQ(fx.login.registers, 0);

    // Waiting for approval reads as not enabled, so turning the setting off finds nothing to
    // change and must not unregister.
    fx.login.current = LoginItem::Status::RequiresApproval;
    EXPECT_FALSE(LaunchAtLogin::isEnabled());
    LaunchAtLogin::setEnabled(false);
    EXPECT_EQ(fx.login.unregisters, 0);

    // A failure with format characters in its text is logged as text and changes nothing.
    fx.login.current = LoginItem::Status::NotRegistered;
    fx.login.failWith = "denied %s %n";
    LaunchAtLogin::setEnabled(true);
    // The attempt is counted although it fails, which shows that the call was made and not skipped
    // as already matching.
    EXPECT_EQ(fx.login.registers, 1);
    EXPECT_FALSE(LaunchAtLogin::isEnabled());
}

TEST(XdgLoginItem, EntryLifecycleAndQuoting)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/autostart/quillbay.desktop";
    // The path holds a space, a percent sign, quotes and a dollar sign, each of which has a
    // meaning in an Exec line.
    XdgLoginItem item("/opt/My Apps/100% \"q\"/$HOME/quillbay", path);
    EXPECT_EQ(item.status(), LoginItem::Status::NotRegistered);
    QString error;
    ASSERT_TRUE(item.registerItem(&error)) << error.toStdString();
    EXPECT_EQ(item.status(), LoginItem::Status::Enabled);
    // The percent sign is doubled so it is not read as a field code. Quotes and the dollar sign
    // get two backslashes: the desktop file's string rules reduce the pair to one, and that one
    // then escapes the character inside the quoted argument.
    EXPECT_EQ(XdgLoginItem::execLine("/opt/My Apps/100% \"q\"/$HOME/quillbay"),
              R"("/opt/My Apps/100%% \\"q\\"/\\$HOME/quillbay")");

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("Hidden=true\n");
    // Closing flushes the buffered line, so the next status call finds it on disk. The same item
    // object must notice the edit, so its status cannot be remembered from registration.
    f.close();
    EXPECT_EQ(item.status(), LoginItem::Status::RequiresApproval);
    ASSERT_TRUE(item.unregisterItem(&error));
    EXPECT_EQ(item.status(), LoginItem::Status::NotRegistered);
}

TEST(XdgLoginItem, AnAutostartFolderThatIsThereKeepsItsMode)
{
    QTemporaryDir dir;
    for (const mode_t before : {mode_t(0755), mode_t(0750), mode_t(0775)}) {
        SCOPED_TRACE(before);
        // The folder name shows the mode in octal, autostart-755, while the trace above prints the
        // same number in decimal, 493.
        const QString folder = dir.path() + QStringLiteral("/autostart-%1").arg(before, 0, 8);
        ASSERT_TRUE(QDir().mkpath(folder));
        // mkpath's result depends on the umask of whoever runs the test, so the mode is set
        // explicitly before it is compared.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), before), 0);
        XdgLoginItem item("/usr/bin/quillbay", folder + "/quillbay.desktop");
        QString error;
        ASSERT_TRUE(item.registerItem(&error)) << error.toStdString();
        EXPECT_EQ(item.status(), LoginItem::Status::Enabled);
        EXPECT_EQ(mode(folder), int(before));
        ASSERT_TRUE(item.unregisterItem(&error));
        EXPECT_EQ(mode(folder), int(before));
    }
    // One made here, with its missing parents.
    const QString made = dir.path() + "/config/autostart";
    XdgLoginItem fresh("/usr/bin/quillbay", made + "/quillbay.desktop");
    // Also covers a caller that wants no error text and passes null.
    ASSERT_TRUE(fresh.registerItem(nullptr));
    EXPECT_TRUE(QFileInfo(made).isDir());
}

TEST(XdgLoginItem, EntryNamesTheInstalledIcon)
{
    // The startup entry shows the icon the install puts in place, named as the menu entry names it.
    const auto iconLine = [](const QString& text) {
        for (const QString& line : text.split(u'\n')) {
            if (line.startsWith(QLatin1String("Icon=")))
                return line;
        }
        return QString();
    };
    QFile installed(QStringLiteral(QB_SOURCE_DIR "/resources/io.quillbay.Quillbay.desktop"));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    const QString menuIcon = iconLine(QString::fromUtf8(installed.readAll()));
    // Without this check, two texts that both lack an Icon line would give two empty strings and
    // compare equal.
    ASSERT_FALSE(menuIcon.isEmpty());
    EXPECT_EQ(iconLine(XdgLoginItem("/usr/bin/quillbay", "/nowhere").entryText()), menuIcon);
}

TEST(RelativeTime, NowUnderFortyFiveSecondsThenShortUnitsWithoutAgo)
{
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    struct Case {
        qint64 ageMs;
        const char* text;
    };
    // 44,900 ms is still "now" and 45,000 ms is the first age with a unit. The age of -60,000 ms
    // puts the date a minute after `now`, as a clock set back would, and it must not show a
    // negative time.
    const std::vector<Case> cases = {
        {44900, "now"}, {-60000, "now"}, {45000, "45 sec."}, {120000, "2 min."}, {3 * 3600000, "3 hr."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ageMs);
        EXPECT_EQ(RelativeTime::string(now.addMSecs(-c.ageMs), now), QString::fromUtf8(c.text));
    }
}

TEST(XdgPaths, SupportFolderRulesAndModes)
{
    ScopedHome home;
    qputenv("XDG_DATA_HOME", "relative/data"); // relative values are ignored
    EXPECT_EQ(XdgPaths::dataHome(), home.path() + "/.local/share");
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    EXPECT_EQ(XdgPaths::dataHome(), home.path() + "/data");
    qunsetenv("HOME"); // falls back to the password database, never "//.local/share"
    EXPECT_FALSE(XdgPaths::home().isEmpty());
    EXPECT_NE(XdgPaths::home(), "/");
    qputenv("HOME", home.path().toLocal8Bit());

    const QString folder = home.path() + "/a/b/Quillbay";
    EXPECT_TRUE(XdgPaths::ensurePrivateDirectory(folder));
    EXPECT_TRUE(XdgPaths::ensurePrivateDirectory(folder)); // twice is fine
    EXPECT_EQ(mode(folder), 0700);
    QString error;
    QFile blocker(home.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The parent is a regular file, so the folder cannot be made, and the caller must get both
    // false and a reason.
    EXPECT_FALSE(XdgPaths::ensurePrivateDirectory(home.path() + "/file/sub", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(JsonFileDefaults, TheFileHasItsExactForm)
{
    // Members sorted by their UTF-8 bytes, two spaces a level, reals always with a point or an exponent.
    QMap<QString, QVariant> m;
    // Reals use the shortest digits that read back the same, so 0.1 + 0.2 needs
    // 0.30000000000000004. Plain notation ends at 1e15 and below 0.0001, negative zero keeps its
    // sign, and infinity, which JSON cannot express, becomes the largest finite double.
    m.insert("reals", QVariantList{60.0, 0.35, -0.0, 1e15, 1e16, 123456789012345.0, 1234567890123456.0, 0.0001, 0.00001,
                                   725846400.123456, 0.1 + 0.2, 1e-7, std::numeric_limits<double>::infinity(), 5e-324});
    m.insert("ints", QVariantList{qlonglong(0), qlonglong(-5), std::numeric_limits<qlonglong>::min()});
    m.insert("text", QString::fromUtf8("q\" b\\ s/ \t\n\r\b\f \x01\x1f\x7f \xC3\xA9 \xF0\x9F\x98\x80"));
    // This key and the emoji sort differently by encoding. In UTF-16, the map's own order, the
    // emoji starts with 0xD83D and comes before 0xE000; in UTF-8 it starts with F0, after this
    // key's EE. The encoder therefore cannot just follow the map.
    m.insert(QString(QChar(0xE000)), true);
    m.insert(QString::fromUtf8("\xF0\x9F\x98\x80"), false);
    // The length is given because the first byte is zero and would end a C string. The bytes 00 01
    // 7B 7D become AAF7fQ== under a $data member, which keeps them distinct from text.
    m.insert("bytes", QByteArray("\x00\x01{}", 4));
    m.insert("empty", QVariantMap{{"list", QVariantList{}}, {"map", QVariantMap{}}});
    m.insert("nested", QVariantList{QVariantMap{{"x", qlonglong(1)}}, QVariantList{QByteArray("z")}});
    const QByteArray text = JsonFileDefaults::encode(m);
    EXPECT_EQ(text, QByteArray(
        "{\n"
        "  \"bytes\": {\n"
        "    \"$data\": \"AAF7fQ==\"\n"
        "  },\n"
        "  \"empty\": {\n"
        "    \"list\": [],\n"
        "    \"map\": {}\n"
        "  },\n"
        "  \"ints\": [\n"
        "    0,\n"
        "    -5,\n"
        "    -9223372036854775808\n"
        "  ],\n"
        "  \"nested\": [\n"
        "    {\n"
        "      \"x\": 1\n"
        "    },\n"
        "    [\n"
        "      {\n"
        "        \"$data\": \"eg==\"\n"
        "      }\n"
        "    ]\n"
        "  ],\n"
        "  \"reals\": [\n"
        "    60.0,\n"
        "    0.35,\n"
        "    -0.0,\n"
        "    1e+15,\n"
        "    1e+16,\n"
        "    123456789012345.0,\n"
        "    1.234567890123456e+15,\n"
        "    0.0001,\n"
        "    1e-05,\n"
        "    725846400.123456,\n"
        "    0.30000000000000004,\n"
        "    1e-07,\n"
        "    1.7976931348623157e+308,\n"
        "    5e-324\n"
        "  ],\n"
        "  \"text\": \"q\\\" b\\\\ s/ \\t\\n\\r\\b\\f \\u0001\\u001f\177 é 😀\",\n"
        "  \"\": true,\n"
        "  \"😀\": false\n"
        "}"))
        << text.toStdString();
    EXPECT_EQ(JsonFileDefaults::encode({}), "{}");
}

TEST(JsonFileDefaults, RoundTripKeepsKinds)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/cfg/defaults.json";
    {
        // The scope ends before the file is read, so the second object can only know what reached
        // the disk.
        JsonFileDefaults d(path);
        d.setValue("int", qlonglong(60));
        d.setValue("real", 60.0);
        d.setValue("bool", true);
        d.setValue("text", QString::fromUtf8("ä \"q\""));
        d.setValue("bytes", QByteArray("\x00\x01{}", 4));
        d.setValue("array", QVariantList{"a", qlonglong(1), 1.5});
        d.setValue("dict", QVariantMap{{"k", "v"}});
        d.setValue("gone", "x");
        d.remove("gone");
    }
    EXPECT_EQ(mode(path), 0600);
    JsonFileDefaults d(path);
    // 60 and 60.0 are equal as numbers; the kind survives because a real is written with its
    // point.
    EXPECT_EQ(Defaults::kindOf(d.value("int")), Defaults::Kind::Integer);
    EXPECT_EQ(Defaults::kindOf(d.value("real")), Defaults::Kind::Real);
    EXPECT_EQ(d.value("real").toDouble(), 60.0);
    EXPECT_EQ(Defaults::kindOf(d.value("bool")), Defaults::Kind::Boolean);
    EXPECT_EQ(d.value("text").toString(), QString::fromUtf8("ä \"q\""));
    EXPECT_EQ(d.value("bytes").toByteArray(), QByteArray("\x00\x01{}", 4));
    EXPECT_EQ(Defaults::kindOf(d.value("array").toList().at(1)), Defaults::Kind::Integer);
    EXPECT_EQ(d.value("dict").toMap().value("k").toString(), "v");
    EXPECT_FALSE(d.contains("gone"));

    // A damaged file reads as empty instead of failing.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("{not json");
    f.close();
    EXPECT_FALSE(JsonFileDefaults(path).contains("int"));
}

TEST(Clock, SecondsToMillisecondsClamps)
{
    // A double outside the range of int, or NaN, has no defined conversion in C++, so the limits
    // must be applied before the cast.
    EXPECT_EQ(Clock::toMilliseconds(std::nan("")), 0);
    EXPECT_EQ(Clock::toMilliseconds(-1), 0);
    EXPECT_EQ(Clock::toMilliseconds(0.42), 420);
    EXPECT_EQ(Clock::toMilliseconds(1e300), std::numeric_limits<int>::max());
}

TEST(FakeClock, RunsDueTasksInTimeOrderAndHonoursCancellation)
{
    FakeClock clock;
    QStringList order;
    // Scheduled first but due last, so running tasks in the order they were added would fail. The
    // handles stay in variables because letting go of one cancels its task.
    TaskHandle late = clock.after(0.3, [&] { order << "late"; });
    TaskHandle early = clock.after(0.1, [&] { order << "early"; });
    TaskHandle cancelled = clock.after(0.2, [&] { order << "cancelled"; });
    int ticks = 0;
    TaskHandle repeat = clock.every(0.12, [&] { ++ticks; });
    cancelled.cancel();
    clock.advance(0.5);
    EXPECT_EQ(order, (QStringList{"early", "late"}));
    // Within 0.5 s the repeat is due at 0.12, 0.24, 0.36 and 0.48.
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(late.isActive());
    repeat = TaskHandle(); // replacing the handle cancels the task
    clock.advance(1);
    EXPECT_EQ(ticks, 4);
}
