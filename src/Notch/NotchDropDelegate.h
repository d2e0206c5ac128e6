#pragma once

#include "Services/VarekModule.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QUrl>

#include <functional>

class ModuleContext;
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

    // Receivers that stand in for the tools' own (each tool's descriptor says what it takes and when);
    // tests record deliveries with them. A tool's receiver gets the URLs its delivery hands over.
    using Receivers = QHash<VarekModule, std::function<void(const QList<QUrl>&)>>;

    // `context`: what the tools' receivers are given; `panel`: the panel a delivery shows the tool in.
    NotchDropDelegate(NotchViewModel& viewModel, SettingsStore& settings, ModuleContext& context,
                      PanelControl* panel, const Receivers* receivers = nullptr, QObject* parent = nullptr);

    // The tools offered for these items among the enabled ones, by what each descriptor accepts; the
    // user's tool order plays no part.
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
    PanelControl* panel() const { return panel_; }
    ModuleContext& context() const { return context_; }
    void present(VarekModule target);
    void receive(VarekModule target, const QList<QUrl>& urls);

    NotchViewModel& viewModel_;
    SettingsStore& settings_;
    PanelControl* panel_;
    const Receivers* receivers_;
    ModuleContext& context_;
};
