// Saving on a full disk: every file the program rewrites keeps its previous contents whole, no
// temporary file is left behind, the failure is logged once and the first save after it once more.
#include "FakeActiveApplication.h"
#include "FakeBackground.h"
#include "FakeClock.h"
#include "FakePasteboard.h"
#include "MemoryDefaults.h"
#include "Modules/Clipboard/ClipboardService.h"
#include "Platform/Linux/JsonFileDefaults.h"
#include "Services/SettingsStore.h"
#include "support/FakeShelf.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// A tmpfs of its own, 1 MiB, that a test can fill to the last byte and free again.
class SmallDisk {
public:
    SmallDisk()
    {
        // Mounting hides the temporary folder under the tmpfs. Failure, for example from lack of
        // privilege, is only recorded, and the test asks mounted() before using the disk.
        mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=1m,mode=0700") == 0;
    }
    ~SmallDisk()
    {
        // This runs before the folder member is destroyed, so the mount is gone when the folder is
        // removed. MNT_DETACH succeeds even if something still holds a file open there.
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }

    // Writes a filler file until the disk refuses more.
    void fill()
    {
        const int fd = ::open(QFile::encodeName(filler()).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'f');
        int error = 0;
        while (error == 0)
            error = ::write(fd, block.constData(), size_t(block.size())) < 0 ? errno : 0;
        ::close(fd);
        // Any other error would mean the disk was not really full and the rest of the test proved
        // nothing.
        ASSERT_EQ(error, ENOSPC);
    }
    void free() { QFile::remove(filler()); }
    QString filler() const { return dir_.path() + QStringLiteral("/filler"); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// A file that cannot be opened gives a marker instead of an empty result, so a lost file never
// compares equal to its saved contents.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(FullDisk, EverySavedFileStaysWholeAndTheFailureIsLoggedOnce)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "not root: the full disk needs a tmpfs of its own (mount -t tmpfs), skipped";
    // Declared before the services that save onto it, so it is unmounted after they are destroyed.
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs could be mounted here, skipped";

    MemoryDefaults memory;
    SettingsStore settings(memory);
    FakeShelf lists(settings);
    lists.folder = disk.path();
    QTemporaryDir files; // what the lists point at, on another disk
    // The folder is really created, so the list entry points at something that exists.
    auto folder = [&](int i) {
        const QString path = files.filePath(QStringLiteral("folder %1").arg(i));
        QDir().mkpath(path);
        return QUrl::fromLocalFile(path);
    };
    FakePasteboard pasteboard;
    FakeActiveApplication app;
    FakeClock clock;
    FakeBackground background;
    std::unique_ptr<ClipboardService> clipboard;
    std::unique_ptr<JsonFileDefaults> preferences;

    struct Case {
        const char* name;
        const char* category;
        QString path;
        std::function<void(int)> change; // one change, the `n`th
    };
    const Case cases[] = {
        {"shelf.json", "quillbay.lists", lists.shelfPath(),
         [&](int n) {
             lists.shelf().add({folder(n)});
             lists.settle();
         }},
        {"projects.json", "quillbay.lists", lists.projectsPath(),
         [&](int n) {
             lists.projects().add({folder(100 + n)});
             lists.settle();
         }},
        {"defaults.json", "quillbay.settings", disk.path() + "/defaults.json",
         [&](int n) {
             // Created at the first change and kept, so the failures and the later recovery are
             // seen by one object.
             if (!preferences)
                 preferences = std::make_unique<JsonFileDefaults>(disk.path() + "/defaults.json");
             // Larger than a page: a save that gets part of it onto the disk is not taken for whole.
             preferences->setValue(QStringLiteral("value %1").arg(n), QString(20000, u'p'));
         }},
        {"clipboard.json", "quillbay.clipboard", disk.path() + "/clipboard.json",
         [&](int n) {
             if (!clipboard) {
                 clipboard = std::make_unique<ClipboardService>(settings, pasteboard, app, clock, background,
                                                                disk.path() + "/clipboard.json");
                 clipboard->start();
             }
             pasteboard.copyText(QStringLiteral("copy %1 ").arg(n) + QString(20000, u'c'));
             // Advancing by zero runs what is already due, and the background work then runs here,
             // so the save has been tried when the change returns.
             clock.advance(0);
             background.runPending();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Change 0 is saved while there is room and gives the contents that must survive.
        c.change(0);
        const QByteArray before = contents(c.path);
        ASSERT_GT(before.size(), 0);

        // Capturing starts after the first save, so the counts below cover only the full disk and
        // the recovery.
        LogCapture log(c.category);
        disk.fill();
        // Two saves fail in a row, yet one line is expected: the second failure must stay silent.
        c.change(1);
        c.change(2);
        EXPECT_EQ(contents(c.path), before) << "the file saved before the disk filled stays whole";
        // Compares all files, hidden ones included, with the JSON files and the filler. A leftover
        // under any other name makes the first count larger.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(),
                  QDir(disk.path()).entryList({QStringLiteral("*.json"), QStringLiteral("filler")}, QDir::Files).size())
            << "no temporary file is left: " << QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
        ASSERT_EQ(log.lines.size(), 1) << log.lines.join('\n').toStdString();
        EXPECT_TRUE(log.lines.first().startsWith("Could not save")) << log.lines.first().toStdString();

        disk.free();
        // The first save with room again must write the file and log the second line. The filler
        // is gone too, so the next case starts with free space.
        c.change(3);
        EXPECT_NE(contents(c.path), before);
        ASSERT_EQ(log.lines.size(), 2) << log.lines.join('\n').toStdString();
        EXPECT_TRUE(log.lines.last().contains("again")) << log.lines.last().toStdString();
    }
    clipboard->stop();
}
