#pragma once

#include "Modules/VarekModule.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QUrl>

#include <functional>

class NotchViewModel;
class PanelControl;
class QMimeData;
class SettingsStore;

// The panel's side of a file drag: which tools can take the dragged items, opening the landing zones,
// following the drag point, and on a drop handing the files to the chosen tool and showing it.
class NotchDropDelegate final : public QObject {
    Q_OBJECT

public:
    // What a drag carries and where it is, in the "notch" space (the drop frame's own coordinates).
    // Only local file URLs count as file items.
    struct DropInfo {
        QList<QUrl> fileUrls;
        QPointF location;

        static DropInfo from(const QMimeData* data, QPointF location);
    };

    // Where delivered files go, one hook per receiving tool; an empty hook takes nothing. The services
    // behind them fill the shared table as they join the program.
    struct Hooks {
        std::function<void(const QList<QUrl>&)> assets;
        std::function<void(const QList<QUrl>&)> projects;
        std::function<void(const QUrl&)> imageInfo;
        // Runs after the audio tool is shown; the reading may finish later.
        std::function<void(const QUrl&)> audioInfo;
    };
    static Hooks& sharedHooks();

    // `panel` and `hooks` left out are PanelControl::shared() (looked up when needed) and sharedHooks().
    NotchDropDelegate(NotchViewModel& viewModel, SettingsStore& settings, PanelControl* panel = nullptr,
                      Hooks* hooks = nullptr, QObject* parent = nullptr);

    // The tools offered for these items among the enabled ones; the user's tool order plays no part.
    static VarekModuleList destinations(const QList<QUrl>& fileUrls, const QSet<VarekModule>& enabled);
    VarekModuleList destinations(const DropInfo& info) const;

    bool validateDrop(const DropInfo& info) const;
    void dropEntered(const DropInfo& info);
    void dropUpdated(const DropInfo& info);
    void dropExited();
    // Ends the routing and, when a tool is the target, delivers the files from a queued call after
    // the drop event has returned. False when there was no target.
    bool performDrop(const DropInfo& info);

    // Hands the files to `target` and shows that tool.
    void deliver(const QList<QUrl>& urls, VarekModule target);

private:
    PanelControl* panel() const;
    void present(VarekModule target);

    NotchViewModel& viewModel_;
    SettingsStore& settings_;
    PanelControl* panel_;
    Hooks* hooks_;
};
