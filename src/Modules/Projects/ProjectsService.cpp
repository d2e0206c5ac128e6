/*
 * Holds the pinned folders in memory and keeps a stored copy of them on disk. An edit changes a
 * copy of the list, passes it to setProjects, which swaps it in and emits projectsChanged, and
 * then calls save, which queues a snapshot on the background writer. Opening and revealing go
 * through the presence check first and reach the workspace only if the folder was found.
 */
#include "Modules/Projects/ProjectsService.h"

#include "Platform/Background.h"
#include "Platform/Feedback.h"
#include "Platform/FileDialogs.h"
#include "Platform/LogCategories.h"
#include "Platform/Workspace.h"
#include "Services/AppPaths.h"
#include "Services/ForegroundSession.h"
#include "Services/ListFile.h"
#include "Services/PanelControl.h"
#include "Services/SettingsStore.h"
#include "Utilities/ProcessInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <algorithm>

ProjectsService::ProjectsService(const Environment& environment, QString storePath, QObject* parent)
    : QObject(parent), env_(environment), storePath_(std::move(storePath)), writer_(env_.background.writer(storePath_)),
      file_(ListFile::saver(storePath_, QStringLiteral("projects list"))),
      presence_(env_.background)
{
    // With no bytes to read, the list just starts empty. Bytes that don't decode also leave it
    // empty, but the file is marked unreadable as well.
    if (const auto bytes = file_->read(ListFile::kMaxBytes)) {
        if (auto loaded = Project::decodeList(*bytes))
            projects_ = std::move(*loaded);
        else
            file_->markUnreadable(QStringLiteral("not a list this program wrote"));
    }
    // Must follow the load, so that the check covers the paths just read.
    refreshPresence();
}

void ProjectsService::refreshPresence()
{
    QStringList paths;
    for (const Project& p : std::as_const(projects_))
        paths.append(p.path);
    presence_.refresh(paths);
}

ProjectsService& ProjectsService::shared()
{
    return ProcessInstance<ProjectsService>::get();
}

ProjectsService::~ProjectsService() = default;

QString ProjectsService::defaultStorePath()
{
    return AppPaths::supportFile(QStringLiteral("projects.json"));
}

void ProjectsService::setProjects(QList<Project> projects, bool notifyEqual)
{
    // An equal list is dropped without a signal unless notifyEqual is set. rename sets it, so
    // listeners hear of a finished rename even when " Docs " trims back to the "Docs" already
    // stored.
    if (projects == projects_ && !notifyEqual)
        return;
    projects_ = std::move(projects);
    Q_EMIT projectsChanged();
}

int ProjectsService::add(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return 0;
    QList<Project> projects = projects_;
    // Holds the stored paths and those accepted during this call, so a folder given twice in one
    // drop is pinned once.
    QSet<QString> paths;
    for (const Project& p : std::as_const(projects))
        paths.insert(p.path);
    int count = 0;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString given = url.toLocalFile();
        if (!QDir::isAbsolutePath(given))
            continue;
        // The folder test is made on the path that is stored, so "a/file/.." is judged as "a".
        const QString path = QDir::cleanPath(given);
        if (!QFileInfo(path).isDir() || paths.contains(path))
            continue;
        paths.insert(path);
        const QString name = QFileInfo(path).fileName();
        // A root such as "/" has no file name, so its path serves as the display name.
        projects.append(Project{QUuid::createUuid(), path, name.isEmpty() ? path : name});
        ++count;
    }
    // If every URL was skipped, there is no signal, no haptic and no write.
    if (count == 0)
        return 0;
    setProjects(std::move(projects));
    if (env_.settings.hapticFeedback())
        env_.haptics.perform();
    save();
    return count;
}

void ProjectsService::rename(const Project& project, const QString& name)
{
    // Matched by id, because the caller's copy may have an outdated name; an id no longer in the
    // list changes nothing.
    const auto it = std::find_if(projects_.cbegin(), projects_.cend(),
                                 [&](const Project& p) { return p.id == project.id; });
    if (it == projects_.cend())
        return;
    QList<Project> projects = projects_;
    Project& target = projects[it - projects_.cbegin()];
    QString trimmed = name.trimmed();
    // A blank name goes back to the folder's own name, or to the whole path for a root.
    if (trimmed.isEmpty()) {
        trimmed = QFileInfo(target.path).fileName();
        if (trimmed.isEmpty())
            trimmed = target.path;
    }
    target.displayName = trimmed;
    setProjects(std::move(projects), true);
    save();
}

// The destination is a gap in the list as it stands before the move, from 0 to n. Moving index 0
// of A B C D to 3 lowers insertAt to 2, since A sits before the gap; the rest is B C D and the
// result B C A D.
void ProjectsService::move(const QList<int>& source, int destination)
{
    const qsizetype n = projects_.size();
    QList<int> offsets;
    for (int s : source)
        if (s >= 0 && s < n && !offsets.contains(s))
            offsets.append(s);
    std::sort(offsets.begin(), offsets.end());
    destination = std::clamp(destination, 0, int(n));
    QList<Project> moving;
    QList<Project> rest;
    int insertAt = destination;
    for (int i = 0; i < n; ++i) {
        if (offsets.contains(i)) {
            moving.append(projects_.at(i));
            if (i < destination)
                --insertAt;
        } else {
            rest.append(projects_.at(i));
        }
    }
    // Adding k keeps the moved projects together and in their list order.
    for (qsizetype k = 0; k < moving.size(); ++k)
        rest.insert(insertAt + k, moving.at(k));
    setProjects(std::move(rest));
    save();
}

void ProjectsService::remove(const Project& project)
{
    QList<Project> projects = projects_;
    projects.removeIf([&](const Project& p) { return p.id == project.id; });
    setProjects(std::move(projects));
    save();
}

void ProjectsService::open(const Project& project, std::function<void()> opened)
{
    // The callback captures the workspace and a copy of the path, so it relies on neither this
    // service nor the caller's project when the answer arrives.
    Workspace* workspace = &env_.workspace;
    presence_.whenChecked(project.path, [workspace, path = project.path, opened = std::move(opened)](bool present) {
        if (!present)
            return;
        workspace->open(QUrl::fromLocalFile(path));
        if (opened)
            opened();
    });
}

void ProjectsService::reveal(const Project& project)
{
    Workspace* workspace = &env_.workspace;
    presence_.whenChecked(project.path, [workspace, path = project.path](bool present) {
        if (present)
            workspace->reveal(path);
    });
}

void ProjectsService::promptToAdd()
{
    PanelControl* panel = env_.panel ? env_.panel() : nullptr;
    if (panel)
        panel->setSuppressAutoCollapse(true);
    ForegroundSession::begin();
    // The service may be gone when the dialog answers. Only the add depends on it; ending the
    // foreground session and releasing the panel happen regardless.
    QPointer<ProjectsService> self(this);
    env_.dialogs.chooseFolders(QStringLiteral("Choose the folders you want one click away."),
                               QStringLiteral("Add Project"), [self, panel](const std::optional<QStringList>& paths) {
                                   ForegroundSession::end();
                                   if (!paths) {
                                       if (panel)
                                           panel->releaseAutoCollapse(0);
                                       return;
                                   }
                                   if (self) {
                                       QList<QUrl> urls;
                                       for (const QString& p : *paths)
                                           urls.append(QUrl::fromLocalFile(p));
                                       self->add(urls);
                                   }
                                   // Comes after the add, so the list already has the new folders
                                   // when the panel is presented.
                                   if (panel) {
                                       panel->present(VarekModule::projects, true, false);
                                       panel->releaseAutoCollapse(kReleaseAfterConfirm);
                                   }
                               });
}

void ProjectsService::save()
{
    // The job gets its own snapshot and file handle, so later edits to projects_ can't alter what
    // it writes. If encoding fails, nothing is saved.
    writer_->submit([snapshot = projects_, file = file_] {
        if (const auto bytes = Project::encodeList(snapshot))
            file->save(*bytes);
    });
}

void ProjectsService::flushPendingWrites()
{
    writer_->flush();
}
