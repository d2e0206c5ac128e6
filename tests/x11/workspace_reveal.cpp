// Showing a file in the file manager: the call the desktop's file manager answers over D-Bus, on a
// private session bus of the test's own, and the parent folder opened when no file manager is there.
#include "Platform/Linux/DesktopWorkspace.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What a file manager offers on the bus.
class FakeFileManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // One entry per call, holding that call's whole URI list, so a test can tell a single call
    // with two files from two calls.
    QList<QStringList> shown;

public Q_SLOTS:
    // The bus exposes this slot under its C++ name, with the signature taken from its parameters
    // (array of strings, then string), so renaming it or changing a type stops the call from
    // arriving.
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        shown.append(uris);
    }
};

class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With --nofork the bus stays this process's direct child, so kill() in TearDown ends it;
        // --print-address puts the address on stdout, where the next steps read it.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(daemon.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return daemon.canReadLine(); }));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
    }
    void TearDown() override
    {
        // Qt keeps connections by name for the whole process. Left in place, "client" would be
        // handed to the next test still tied to this test's dead bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("manager"));
        daemon.kill();
        daemon.waitForFinished();
    }
    QDBusConnection connect(const QString& name) { return QDBusConnection::connectToBus(address, name); }

    QProcess daemon;
    QString address;
    QTemporaryDir dir;
};

} // namespace

TEST_F(PrivateBus, ShowItemsReachesTheFileManager)
{
    QDBusConnection managerBus = connect(QStringLiteral("manager"));
    ASSERT_TRUE(managerBus.isConnected());
    FakeFileManager manager;
    // The object goes up before the name is claimed, so whoever sees the name on the bus finds the
    // object there.
    ASSERT_TRUE(managerBus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                          QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(managerBus.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    QList<QUrl> opened;
    DesktopWorkspace workspace([&](const QUrl& url) { opened.append(url); return true; },
                               connect(QStringLiteral("client")));
    // The space and '#' test the encoding: the URI must end in a%20b%23c.txt, since a bare '#'
    // would start a fragment and cut the path short.
    const QString file = dir.filePath(QStringLiteral("a b#c.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    workspace.reveal(file);
    ASSERT_TRUE(waitUntil([&] { return !manager.shown.isEmpty(); }));
    EXPECT_EQ(manager.shown.first(), QStringList{QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded())});
    // The slot runs before its reply gets back to the client, so pending events are handled first
    // to let a wrongly opened folder show up.
    drainEvents();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PrivateBus, WithoutAFileManagerTheFolderOpens)
{
    QList<QUrl> opened;
    DesktopWorkspace workspace([&](const QUrl& url) { opened.append(url); return true; },
                               connect(QStringLiteral("client")));
    const QString folder = dir.filePath(QStringLiteral("Site"));
    QDir().mkpath(folder);
    workspace.reveal(folder);
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    // Revealing <dir>/Site opens <dir>, not Site itself, even though Site is a folder.
    EXPECT_EQ(opened.first(), QUrl::fromLocalFile(dir.path()));
}

TEST(DesktopWorkspaceIcons, NamesComeFromTheFileType)
{
    QTemporaryDir dir;
    // The flag outranks the suffix: with true, x.mp3 counts as a folder. None of these files
    // exist, so the names can't depend on content.
    EXPECT_TRUE(DesktopWorkspace::iconNames(dir.filePath(QStringLiteral("x.mp3")), true).contains(QStringLiteral("folder")));
    EXPECT_EQ(DesktopWorkspace::iconNames(dir.filePath(QStringLiteral("song.mp3")), false).first(), QStringLiteral("audio-mpeg"));
    EXPECT_EQ(DesktopWorkspace::iconNames(dir.filePath(QStringLiteral("photo.png")), false).first(), QStringLiteral("image-png"));
    EXPECT_EQ(DesktopWorkspace::iconNames(dir.filePath(QStringLiteral("noextension")), false).last(), QStringLiteral("text-x-generic"));
    DesktopWorkspace workspace([](const QUrl&) { return true; });
    EXPECT_FALSE(workspace.icon(dir.filePath(QStringLiteral("photo.png")), false).isNull());
}

#include "workspace_reveal.moc"
