// Where the single-instance lock may go when XDG_RUNTIME_DIR is unset: only a folder nobody else can
// have made or opened up.
#include "App/SingleInstance.h"
#include "FakeClock.h"
#include "Platform/XdgPaths.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

TEST(LockFolder, OnlyAFolderOfOursAloneIsClaimed)
{
    QTemporaryDir dir;
    const uid_t other = getuid() == 4242 ? 4243 : 4242;
    struct Case {
        const char* name;
        int mode;        // -1: not made beforehand
        bool othersOwn;  // made by another user (needs root to arrange)
        bool claimed;
    };
    const Case cases[] = {
        {"missing: made 0700", -1, false, true},
        {"ours, 0700", 0700, false, true},
        {"ours, 0755", 0755, false, false},
        {"another user's, 0700", 0700, true, false},
        {"another user's, 0755", 0755, true, false},
        {"another user's, 0777", 0777, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.othersOwn && getuid() != 0)
            continue; // cannot hand a folder to someone else
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (c.mode >= 0) {
            ASSERT_EQ(::mkdir(native(path).constData(), 0700), 0);
            ASSERT_EQ(::chmod(native(path).constData(), static_cast<mode_t>(c.mode)), 0);
            if (c.othersOwn) {
                ASSERT_EQ(::chown(native(path).constData(), other, other), 0);
            }
        }
        EXPECT_EQ(XdgPaths::claimPrivateDirectory(path), c.claimed);
        if (c.mode < 0) {
            struct stat st {};
            ASSERT_EQ(::lstat(native(path).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0700u);
        }
    }

    // A link to a private folder of ours is not the folder: whoever made the link can change it.
    const QString target = dir.filePath("target");
    ASSERT_TRUE(XdgPaths::claimPrivateDirectory(target));
    const QString link = dir.filePath("link");
    ASSERT_EQ(::symlink(native(target).constData(), native(link).constData()), 0);
    EXPECT_FALSE(XdgPaths::claimPrivateDirectory(link));
    QFile file(dir.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(XdgPaths::claimPrivateDirectory(file.fileName()));
}

TEST(LockFolder, FallsBackToTheConfigurationFolder)
{
    QTemporaryDir dir;
    const QString config = dir.filePath("config/Quillbay");
    EXPECT_EQ(SingleInstance::lockFolder(QStringLiteral("/run/user/1"), config), QStringLiteral("/run/user/1"));
    EXPECT_FALSE(QFile::exists(config));
    EXPECT_EQ(SingleInstance::lockFolder(QString(), config), config);
    EXPECT_TRUE(XdgPaths::isPrivateDirectory(config));

    // The lock there still keeps a second instance out.
    SingleInstance first(config + "/quillbay.lock");
    SingleInstance second(config + "/quillbay.lock");
    EXPECT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
}

TEST(LockFolder, HolderAnswersOnlyTheOpenRequest)
{
    FakeClock clock;
    ScopedClock installed(&clock);
    QTemporaryDir dir;
    SingleInstance holder(dir.filePath("quillbay.lock"));
    ASSERT_TRUE(holder.acquire());
    int opened = 0;
    holder.listen([&] { ++opened; });
    const QString socketPath = dir.filePath("quillbay.socket");
    struct stat st {};
    ASSERT_EQ(::stat(native(socketPath).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << "others may connect";

    const auto talk = [&](const QByteArray& said) {
        auto peer = std::make_unique<QLocalSocket>();
        peer->connectToServer(socketPath);
        EXPECT_TRUE(waitUntil([&] { return peer->state() == QLocalSocket::ConnectedState; }));
        peer->write(said);
        peer->flush();
        return peer;
    };
    // Anything else is dropped unanswered.
    auto stranger = talk("quit\nopen\n");
    EXPECT_TRUE(waitUntil([&] { return stranger->state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(stranger->readAll(), QByteArray());
    // A peer that says nothing is let go once its time is up.
    auto silent = talk("");
    drainEvents();
    clock.advance(2.5);
    EXPECT_TRUE(waitUntil([&] { return silent->state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(opened, 0);

    auto later = talk(SingleInstance::kOpenRequest);
    EXPECT_TRUE(waitUntil([&] { return later->bytesAvailable() > 0 || later->state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(later->readAll(), QByteArray(SingleInstance::kOpenedAnswer));
    EXPECT_EQ(opened, 1);
}
