#include "FakeBackground.h"
#include "Services/FilePresence.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void settle(FakeBackground& background)
{
    background.runWork();
    QCoreApplication::sendPostedEvents();
}

} // namespace

// A path is looked at by a worker for user files, one check of it at a time: a mount that never
// answers is not asked again and again while its first check is stuck.
TEST(FilePresence, OneCheckAPathInFlightAndEveryWaiterAnswered)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.txt"), folder = dir.filePath("Folder"), gone = dir.filePath("gone");
    QFile(file).open(QIODevice::WriteOnly);
    QDir().mkpath(folder);
    FakeBackground background;
    FilePresence presence(background);
    QSignalSpy changed(&presence, &FilePresence::changed);

    int first = 0, second = 0;
    presence.refresh({file, folder, gone}, [&] { ++first; });
    presence.refresh({gone}, [&] { ++second; });
    EXPECT_EQ(background.userFileJobs, 1) << "a path already being looked at is not asked again";
    EXPECT_FALSE(presence.isKnown(gone));
    EXPECT_FALSE(presence.isGone(gone)) << "never checked counts as there";
    settle(background);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(presence.isGone(gone));
    EXPECT_TRUE(presence.isFolder(folder));
    EXPECT_FALSE(presence.isGone(file));
    EXPECT_FALSE(presence.isFolder(file));
    ASSERT_EQ(changed.count(), 1);
    QStringList reported = changed.first().first().toStringList();
    reported.sort();
    EXPECT_EQ(reported, (QStringList{folder, gone})) << "a present file was already counted as there";

    // Looked at again: only a change is reported, and whenChecked answers with what was seen.
    QFile::remove(file);
    std::optional<bool> present;
    presence.whenChecked(file, [&](bool p) { present = p; });
    presence.refresh({folder});
    EXPECT_FALSE(present);
    settle(background);
    EXPECT_EQ(present, false);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().first().toStringList(), QStringList{file});

    // Many paths go a few to a job, so that one stuck path holds back only its own few.
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many.append(dir.filePath(QStringLiteral("m%1").arg(i)));
    const int before = background.userFileJobs;
    presence.refresh(many);
    EXPECT_EQ(background.userFileJobs - before, 3);
    settle(background);
}
