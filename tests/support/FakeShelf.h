#pragma once

#include "FakeAudioOutput.h"
#include "FakeBackground.h"
#include "FakeClock.h"
#include "FakePlatform.h"
#include "FakeWorkspace.h"
#include "Media/FileThumbnailing.h"
#include "Modules/Assets/AssetShelfService.h"
#include "Modules/ModuleContext.h"
#include "Modules/Projects/ProjectsService.h"
#include "Platform/Facility.h"
#include "Services/AudioPreviewService.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QTemporaryDir>

#include <memory>

// Thumbnails the test decides: a solid image for the paths it names, none for the rest. Records asks.
class FakeThumbnailer final : public FileThumbnailing {
public:
    QImage thumbnail(const QString& path, int maxPixel) const override
    {
        QMutexLocker lock(&mutex_);
        asked.append(path);
        lastMaxPixel = maxPixel;
        const auto it = images.constFind(path);
        return it == images.constEnd() ? QImage() : *it;
    }
    static QImage solid(QColor color, QSize size = {240, 160})
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(color);
        return image;
    }

    QHash<QString, QImage> images;
    mutable QStringList asked;
    mutable int lastMaxPixel = 0;

private:
    mutable QMutex mutex_;
};

// The shelf and the projects list on fakes, with their list files in a private folder.
struct FakeShelf {
    // `installWorkspace`: the fake workspace stands in for the installed one while this exists.
    explicit FakeShelf(SettingsStore& settings, bool installWorkspace = true)
        : settings_(settings), preview(output, beep, haptics, settings)
    {
        if (installWorkspace)
            workspaceInstall_.emplace(&workspace);
    }

    QString shelfPath() const { return folder + QStringLiteral("/shelf.json"); }
    QString projectsPath() const { return folder + QStringLiteral("/projects.json"); }

    // Made on first use, so a test can write a list file first.
    AssetShelfService& shelf()
    {
        if (!shelf_)
            shelf_ = std::make_unique<AssetShelfService>(
                AssetShelfService::Environment{background, thumbnailer, workspace, preview, haptics, settings_, clock},
                shelfPath());
        return *shelf_;
    }
    ProjectsService& projects()
    {
        if (!projects_)
            projects_ = std::make_unique<ProjectsService>(
                ProjectsService::Environment{background, workspace, dialogs, haptics, settings_,
                                             [this] { return panel; }},
                projectsPath());
        return *projects_;
    }
    // Both services, the workspace and the preview player stand in for the shared ones of `context`.
    void provideTo(ModuleContext& context, bool withPreview = true)
    {
        context.provide(&shelf());
        context.provide(&projects());
        if (withPreview)
            context.provide(&preview);
    }

    void resetShelf() { shelf_.reset(); }
    void resetProjects() { projects_.reset(); }

    // Runs background work and the deliveries it posts until both are done.
    void settle()
    {
        for (int i = 0; i < 10; ++i) {
            background.runPending();
            QCoreApplication::sendPostedEvents();
            if (background.pendingWork() == 0)
                break;
        }
    }

    QTemporaryDir dir;
    // Where the list files are; a test may move them before the services are made.
    QString folder = dir.path();
    SettingsStore& settings_;
    FakeClock clock;
    FakeBackground background;
    FakeThumbnailer thumbnailer;
    FakeWorkspace workspace;
    FakeFileDialogs dialogs;
    FakeAudioOutput output;
    FakeBeep beep;
    FakeHaptics haptics;
    AudioPreviewService preview;
    // The panel the projects list steers; none unless a test sets one.
    PanelControl* panel = nullptr;
private:
    // The tool views draw file icons through the installed workspace.
    std::optional<Platform::ScopedInstall<Workspace>> workspaceInstall_;
    std::unique_ptr<AssetShelfService> shelf_;
    std::unique_ptr<ProjectsService> projects_;
};
