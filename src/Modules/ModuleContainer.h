#pragma once

#include "Modules/VarekModule.h"

#include <QWidget>

#include <optional>

class AssetShelfService;
class AudioInspector;
class AudioPreviewService;
class ClipboardService;
class ImageInspector;
class RecentThumbnails;
class Haptics;
class NotchViewModel;
class ProjectsService;
class Workspace;
class SettingsStore;

// The selected tool's view, built afresh for each selection, with the way back to the selector. It
// merges the heights its tool view writes (ModuleHeightKey) and reports the merged value from a queued
// call, never inside the change that produced it; a report comes only when the value changed.
class ModuleContainer final : public QWidget {
    Q_OBJECT

public:
    // What the tool views work on; each one left out is the shared instance.
    struct Services {
        SettingsStore* settings = nullptr;
        ClipboardService* clipboard = nullptr;
        Haptics* haptics = nullptr;
        AudioInspector* audioInspector = nullptr;
        AudioPreviewService* preview = nullptr;
        ImageInspector* imageInspector = nullptr;
        RecentThumbnails* thumbnails = nullptr;
        AssetShelfService* shelf = nullptr;
        ProjectsService* projects = nullptr;
        Workspace* workspace = nullptr;
    };

    ModuleContainer(VarekModule module, NotchViewModel& viewModel, QWidget* parent = nullptr);
    ModuleContainer(VarekModule module, NotchViewModel& viewModel, const Services& services,
                    QWidget* parent = nullptr);
    ~ModuleContainer() override;

    VarekModule module() const { return module_; }
    NotchViewModel& viewModel() const { return viewModel_; }
    SettingsStore& settings() const;
    QWidget* toolView() const { return view_; }

    // The merged height of the tool view now (none when nothing wrote one).
    std::optional<double> contentHeight() const;
    // The value of the last report.
    std::optional<double> reportedContentHeight() const { return reported_; }

    // The nearest container around `widget` (or `widget` itself).
    static ModuleContainer* enclosing(const QWidget* widget);

    // The tool strip's choice of another tool.
    void select(VarekModule module);
    // The back control: the selector again, under Motion.panel; requestedContentHeight stays.
    void back();
    // A writer inside changed its height.
    void heightsChanged();

Q_SIGNALS:
    void contentHeightReported(std::optional<double> height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeView();
    void report();

    VarekModule module_;
    NotchViewModel& viewModel_;
    Services services_;
    QWidget* view_ = nullptr;
    std::optional<double> reported_;
    bool reportPending_ = false;
};
