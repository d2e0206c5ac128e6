/*
 * Runs the list of pinned project folders against fake platform services, with real folders and
 * files in a temporary directory. The fixture's helpers create those folders, the service changes
 * its list, and the tests then compare the shown names, the haptic count and the number of writes
 * to the projects file. Resetting the projects inside the fake shelf plays the part of a restart:
 * the list is read again from the file, so queued writes have to be settled first. The last two
 * tests need no fixture, as they check plain functions for the list's height and a row's parent
 * line.
 */
#include "FakePlatform.h"
#include "MemoryDefaults.h"
#include "Modules/Projects/ProjectsModuleView.h"
#include "Platform/Facility.h"
#include "Services/ForegroundSession.h"
#include "RecordingPanel.h"
#include "Services/SettingsStore.h"
#include "support/FakeShelf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class ProjectsTest : public ::testing::Test {
protected:
    // The session's depth is static and so shared by every test in the process. It is reset on
    // both sides, so that a hold left open by one test cannot change the depth the next one reads.
    ProjectsTest() : settings(defaults) { ForegroundSession::resetForTesting(); }
    ~ProjectsTest() override { ForegroundSession::resetForTesting(); }

    // Missing parents are created too, so "Work/Site" works in one call, and asking again for a
    // folder that exists just returns its path.
    QString folder(const QString& name)
    {
        const QString path = files.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    // Opening for writing creates the file but not its parent, so a name such as
    // "Holder/inside.txt" needs folder("Holder") first.
    QString file(const QString& name)
    {
        const QString path = files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    static QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }
    ProjectsService& projects() { return env.projects(); }
    QStringList names()
    {
        QStringList out;
        for (const Project& p : projects().projects())
            out.append(p.displayName);
        return out;
    }
    // Queued writes count as well as finished ones, so a test can read the number right after a
    // change without running the background work. Compare it with an earlier reading once a test
    // has made other changes.
    int writes() const
    {
        return env.background.writesDone(env.projectsPath()) + env.background.pendingWrites(env.projectsPath());
    }
    // The names must be distinct and not yet pinned, because the returned count has to equal the
    // length of the list. A failed assertion here leaves only this helper; the calling test goes
    // on.
    void pin(const QStringList& list)
    {
        QList<QUrl> urls;
        for (const QString& n : list)
            urls.append(url(folder(n)));
        ASSERT_EQ(projects().add(urls), list.size());
    }

    // The order matters: settings is built on defaults and env on settings, and they are destroyed
    // in the reverse order.
    MemoryDefaults defaults;
    SettingsStore settings;
    FakeShelf env{settings};
    QTemporaryDir files;
};

} // namespace

TEST_F(ProjectsTest, FoldersAreAppendedInOrderAndCountedOnce)
{
    const QString a = folder("A"), b = folder("B");
    EXPECT_EQ(projects().add({url(a), url(b)}), 2);
    EXPECT_EQ(names(), (QStringList{"A", "B"}));
    // Two folders added in one call make one haptic and one write, not one for each folder.
    EXPECT_EQ(env.haptics.count, 1);
    EXPECT_EQ(writes(), 1);

    const struct {
        const char* name;
        QList<QUrl> urls;
    } nothingNew[] = {
        {"already pinned", {url(a)}},
        {"a file", {url(file("notes.txt"))}},
        {"nothing there", {url(files.filePath("gone"))}},
        {"empty", {}},
    };
    for (const auto& c : nothingNew) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(projects().add(c.urls), 0);
        EXPECT_EQ(env.haptics.count, 1);
        EXPECT_EQ(writes(), 1);
    }

    // A file beside a folder: only the folder. A path through ".." is stored standardized.
    const QString site = folder("Work/Site");
    EXPECT_EQ(projects().add({url(file("x.txt")), url(files.filePath("Work/../Work/Site"))}), 1);
    EXPECT_EQ(projects().projects().last().path, site);
    EXPECT_EQ(projects().projects().last().displayName, QStringLiteral("Site"));

    // The folder test looks at the stored path: "<file>/.." is the folder that holds the file.
    const QString holder = folder("Holder");
    file("Holder/inside.txt");
    // The file system would not walk up through a regular file, so this address is accepted only
    // if ".." is resolved in the text before the folder is looked up.
    EXPECT_EQ(projects().add({url(holder + QStringLiteral("/inside.txt/.."))}), 1);
    EXPECT_EQ(projects().projects().last().path, holder);
    EXPECT_EQ(projects().projects().last().displayName, QStringLiteral("Holder"));
}

TEST_F(ProjectsTest, RenamesAreTrimmedAndABlankNameIsTheFolders)
{
    pin({"Site"});
    // A copy, taken before the renames. Its displayName stays "Site" while the list moves on, so
    // the calls below also show that the service finds the entry without relying on its current
    // name.
    const Project site = projects().projects().first();
    const struct {
        QString name;
        QString shown;
    } cases[] = {{" New\n", "New"}, {"   ", "Site"}, {"\tClient Work ", "Client Work"}};
    // The cases run in order on one project. The blank name follows "New", so the result "Site"
    // must come from the folder and not from the name shown before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        projects().rename(site, c.name);
        EXPECT_EQ(projects().projects().first().displayName, c.shown);
    }
    const int before = writes();
    projects().rename(site, QStringLiteral("Client Work")); // the same name still saves
    EXPECT_EQ(writes(), before + 1);

    projects().remove(site);
    const int afterRemove = writes();
    // A project that has left the list is neither renamed nor put back, and nothing is saved for
    // it.
    projects().rename(site, QStringLiteral("Ghost"));
    EXPECT_EQ(writes(), afterRemove);
    EXPECT_TRUE(projects().projects().isEmpty());
}

TEST_F(ProjectsTest, TheReorderLandsTheDraggedProjectOnTheTargetsPlace)
{
    const struct {
        int from, target;
        QStringList order;
    } cases[] = {{0, 2, {"B", "C", "A", "D"}}, {3, 1, {"A", "D", "B", "C"}}, {1, 0, {"B", "A", "C", "D"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // A write still queued from the previous round could bring the file back after its
        // removal. Settling, removing and only then resetting makes each round start with an empty
        // list.
        env.settle();
        QFile::remove(env.projectsPath());
        env.resetProjects();
        pin({"A", "B", "C", "D"});
        // The target is a row, while move() takes an insertion offset counted before anything is
        // taken out. Dragging row 0 onto row 2 therefore needs offset 3: offset 2 would leave A
        // between B and C.
        projects().move({c.from}, ProjectsModuleView::reorderDestination(c.from, c.target));
        EXPECT_EQ(names(), c.order);
    }
    // From [B, A, C, D]: several offsets keep their order; the end is the count.
    projects().move({0, 2}, 4);
    EXPECT_EQ(names(), (QStringList{"A", "D", "B", "C"}));
}

TEST_F(ProjectsTest, MissingFoldersStayAcrossARestartAndTheFileRoundTrips)
{
    pin({"Kept", "Gone"});
    env.settle();
    // The folder goes only after its entry has been written, so the reload meets a stored path
    // with nothing behind it and must still keep the entry.
    QDir(files.filePath("Gone")).removeRecursively();
    const QList<Project> before = projects().projects();
    env.resetProjects();
    EXPECT_EQ(projects().projects(), before);

    QFile f(env.projectsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("[{\"id\":\""));
    // Slashes are stored escaped as "\/", so the temporary path is converted the same way before
    // the comparison. The match also fixes displayName as the member right after path and the last
    // one of the entry.
    EXPECT_TRUE(text.contains("\"path\":\"" + files.path().toUtf8().replace("/", "\\/") + "\\/Kept\",\"displayName\":\"Kept\"}"));

    // One entry without its name: an empty list, the file kept as it is.
    QFile w(env.projectsPath());
    ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
    w.write(R"([{"id":"0E8A7A1B-5B6C-4D7E-8F90-A1B2C3D4E5F6","path":"\/x"}])");
    w.close();
    env.resetProjects();
    EXPECT_TRUE(projects().projects().isEmpty());
}

TEST_F(ProjectsTest, TheFolderDialogHoldsThePanelAndReleasesItAfterwards)
{
    FakeApplication application;
    Platform::ScopedInstall<Application> installApp(&application);
    RecordingPanel panel;
    env.panel = &panel;
    const QString a = folder("A");

    // Confirmed: added, the tool shown even when nothing is new, the hold ends 0.4 s later.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        panel.clearLog();
        projects().promptToAdd();
        EXPECT_EQ(env.dialogs.lastPrompt, QStringLiteral("Add Project"));
        EXPECT_EQ(env.dialogs.lastMessage, QStringLiteral("Choose the folders you want one click away."));
        // The dialog is still unanswered here, so the session must be held from the prompt until
        // answerFolders() delivers the choice.
        EXPECT_EQ(ForegroundSession::depth(), 1);
        env.dialogs.answerFolders(QStringList{a});
        EXPECT_EQ(ForegroundSession::depth(), 0);
        EXPECT_EQ(panel.log(), (QStringList{"hold 1", "present projects focus=1 hover=0", "release 0.4"}));
        EXPECT_EQ(projects().projects().size(), 1);
    }

    // Cancelled: the hold ends at once and nothing is presented.
    panel.clearLog();
    projects().promptToAdd();
    env.dialogs.answerFolders(std::nullopt);
    EXPECT_EQ(panel.log(), (QStringList{"hold 1", "release 0"}));
    EXPECT_EQ(ForegroundSession::depth(), 0);
    EXPECT_EQ(application.policy, Application::Policy::Accessory);
}

TEST(ProjectsHeights, ListHeightByCount)
{
    const struct {
        qsizetype count;
        double published;
    } cases[] = {{0, 272}, {1, 166}, {2, 210}, {3, 254}, {4, 298}, {5, 336}, {40, 336}};
    // The published figures include 106 that listHeight() does not. From one to four rows each row
    // adds 44 (166, 210, 254, 298); a fifth would give 342 but stops at 336, as do 40 rows. The
    // empty list, at 272, is taller than one with three rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(ProjectsModuleView::listHeight(c.count) + 106, c.published);
    }
}

TEST(ProjectsParentLine, OnlyALeadingHomeFolderBecomesTilde)
{
    const QString home = QStringLiteral("/home/me");
    // The parent is taken first and shortened afterwards, so the home folder itself gives "/home"
    // and not a tilde. The match has to end at a whole path component, which keeps "/home/me2" as
    // it is, and has to start at the root, which keeps the backup paths.
    const struct {
        const char* path;
        const char* line;
    } cases[] = {
        {"/home/me/Documents/Site", "~/Documents"},
        {"/home/me/Site", "~"},
        {"/home/me2/Site", "/home/me2"},
        {"/mnt/backup/home/me/x", "/mnt/backup/home/me"},
        {"/mnt/backup/home/me/x/y", "/mnt/backup/home/me/x"},
        {"/Site", "/"},
        {"/home/me", "/home"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ProjectRow::parentLine(QString::fromUtf8(c.path), home), QString::fromUtf8(c.line));
    }
    EXPECT_EQ(ProjectRow::parentLine(QStringLiteral("/home/me/a/b"), QStringLiteral("/home/me/")), QStringLiteral("~/a"));
}
