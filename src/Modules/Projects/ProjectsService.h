#pragma once

#include "Modules/Projects/Project.h"

#include "Services/FilePresence.h"
#include "Services/ListFile.h"

#include "Services/PanelControl.h"

#include <QObject>
#include <QUrl>

#include <memory>

class Background;
class FileDialogs;
class Haptics;
class SerialWriter;
class SettingsStore;
class Workspace;

// The projects list: folders pinned one click away, in the user's order and under names of the user's
// choice, kept in "projects.json" in the support folder. Folders that went missing stay listed. It never
// creates, moves or deletes folders. Main thread only.
class ProjectsService final : public QObject {
    Q_OBJECT

public:
    static constexpr double kReleaseAfterConfirm = 0.4;

    struct Environment {
        Background& background;
        Workspace& workspace;
        FileDialogs& dialogs;
        Haptics& haptics;
        SettingsStore& settings;
        // The panel held open while the folder dialog is up and shown on the projects afterwards.
        PanelProvider panel = {};
    };

    ProjectsService(const Environment& environment, QString storePath, QObject* parent = nullptr);
    // The program's one instance (the composition root's).
    static ProjectsService& shared();
    ~ProjectsService() override;

    static QString defaultStorePath();

    const QList<Project>& projects() const { return projects_; }
    QString storePath() const { return storePath_; }

    // Pins the folders that are not pinned yet, at the end, in the order given; returns how many.
    int add(const QList<QUrl>& urls);
    void rename(const Project& project, const QString& name);
    // Moves the projects at `source` before the one at `destination` (the end when it is the count).
    void move(const QList<int>& source, int destination);
    void remove(const Project& project);
    // Open and show in the file manager only a folder that is still there; a missing one does nothing.
    // `opened` runs once the folder was handed to the file manager.
    void open(const Project& project, std::function<void()> opened = {});
    void reveal(const Project& project);
    // Which pinned folders are there, as the workers for user files last saw them.
    FilePresence& presence() { return presence_; }
    // Looks at every pinned folder again.
    void refreshPresence();
    // The folder dialog; returns at once, the rest happens when it closes.
    void promptToAdd();

    void flushPendingWrites();

Q_SIGNALS:
    void projectsChanged();

private:
    void setProjects(QList<Project> projects, bool notifyEqual = false);
    void save();

    Environment env_;
    QString storePath_;
    std::shared_ptr<SerialWriter> writer_;
    std::shared_ptr<FileSaver> file_;
    FilePresence presence_;
    QList<Project> projects_;
};
