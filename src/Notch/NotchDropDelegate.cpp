/*
 * Turns the events of a file drag into routing calls on the view model, and a drop into a delivery
 * to one tool. DropInfo::from() reduces the drag to its local files, destinations() matches them
 * against the tool descriptors, and the entered, updated and exited calls open, steer and wind
 * down the zones. performDrop() picks the target and queues deliver(), which uses receive() to
 * hand over files and present() to show the tool, in the order the descriptor asks for.
 */
#include "Notch/NotchDropDelegate.h"

#include "Modules/ModuleContext.h"
#include "Modules/ModuleDescriptor.h"
#include "Notch/NotchViewModel.h"
#include "Platform/TypeConformance.h"
#include "Services/PanelControl.h"
#include "Services/SettingsStore.h"

#include <QMimeData>
#include <QPointer>

#include <algorithm>

NotchDropDelegate::DropInfo NotchDropDelegate::DropInfo::from(const QMimeData* data, QPointF location)
{
    DropInfo info;
    info.location = location;
    // Missing data or data without URLs leaves the list empty, which validateDrop() refuses.
    if (data && data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        std::copy_if(urls.cbegin(), urls.cend(), std::back_inserter(info.fileUrls),
                     [](const QUrl& u) { return u.isLocalFile() && !u.toLocalFile().isEmpty(); });
    }
    return info;
}

NotchDropDelegate::NotchDropDelegate(NotchViewModel& viewModel, SettingsStore& settings, ModuleContext& context,
                                     PanelControl* panel, const Receivers* receivers, QObject* parent)
    : QObject(parent), viewModel_(viewModel), settings_(settings), panel_(panel), receivers_(receivers),
      context_(context)
{
}

// One matching item is enough to offer a tool: an image dragged with an audio file offers both the
// image and the audio tools. An image dragged with a folder offers neither, only the tools for
// folders or for any file. The result follows the order of ModuleDescriptor::all().
VarekModuleList NotchDropDelegate::destinations(const QList<QUrl>& fileUrls, const QSet<VarekModule>& enabled)
{
    auto any = [&](TypeConformance::Kind kind) {
        // Judged by name, as the files are still being dragged; folders by the file system.
        return std::any_of(fileUrls.cbegin(), fileUrls.cend(), [kind](const QUrl& u) {
            return TypeConformance::conforms(u.toLocalFile(), kind, true);
        });
    };
    VarekModuleList list;
    if (fileUrls.isEmpty())
        return list;
    // A folder among the items rules out the tools that read one kind of file.
    const bool folder = any(TypeConformance::Kind::Folder);
    using Accepts = ModuleDescriptor::Accepts;
    for (const ModuleDescriptor* d : ModuleDescriptor::all()) {
        if (!enabled.contains(d->module))
            continue;
        bool offered = false;
        switch (d->accepts) {
        case Accepts::nothing: break;
        case Accepts::anyFile: offered = true; break;
        case Accepts::folders: offered = folder; break;
        case Accepts::images: offered = !folder && any(TypeConformance::Kind::Image); break;
        case Accepts::audio: offered = !folder && any(TypeConformance::Kind::Audio); break;
        }
        if (offered)
            list.append(d->module);
    }
    return list;
}

VarekModuleList NotchDropDelegate::destinations(const DropInfo& info) const
{
    return destinations(info.fileUrls, settings_.enabledModules());
}

bool NotchDropDelegate::validateDrop(const DropInfo& info) const
{
    if (info.fileUrls.isEmpty())
        return false;
    // Open on the selector or a tool: a drag onto a tool goes to that tool's own drop target.
    if (viewModel_.phase() == NotchViewModel::Phase::expanded && viewModel_.dropTargets().isEmpty())
        return false;
    return !destinations(info).isEmpty();
}

void NotchDropDelegate::dropEntered(const DropInfo& info)
{
    const VarekModuleList targets = destinations(info);
    if (!targets.isEmpty())
        viewModel_.beginRouting(targets);
}

void NotchDropDelegate::dropUpdated(const DropInfo& info)
{
    viewModel_.updateRouting(info.location);
}

void NotchDropDelegate::dropExited()
{
    viewModel_.scheduleRoutingEnd();
}

bool NotchDropDelegate::performDrop(const DropInfo& info)
{
    // The target is read before endRouting() closes the zones it comes from. A drop between zones
    // goes to the first one.
    std::optional<VarekModule> target = viewModel_.hoveredDropZone();
    if (!target && !viewModel_.dropTargets().isEmpty())
        target = viewModel_.dropTargets().first();
    viewModel_.endRouting(true);
    if (!target)
        return false;
    // The queued call runs after this function returns, so it captures its own copies. With this
    // object as context, Qt discards the call if the delegate is destroyed first.
    const QList<QUrl> urls = info.fileUrls;
    const VarekModule module = *target;
    // After the drop event returns, so the drag source hears its answer before any tool work runs.
    QMetaObject::invokeMethod(
        this,
        [this, urls, module] {
            if (!urls.isEmpty())
                deliver(urls, module);
        },
        Qt::QueuedConnection);
    return true;
}

void NotchDropDelegate::present(VarekModule target)
{
    if (PanelControl* p = panel())
        p->present(target, true, false);
}

void NotchDropDelegate::receive(VarekModule target, const QList<QUrl>& urls)
{
    if (receivers_) {
        // An entry here replaces the tool's own receiver even if its function is empty; in that
        // case the files go nowhere.
        if (auto it = receivers_->constFind(target); it != receivers_->constEnd()) {
            if (*it)
                (*it)(urls);
            return;
        }
    }
    const ModuleDescriptor& d = ModuleDescriptor::of(target);
    if (d.receive)
        d.receive(context(), urls);
}

void NotchDropDelegate::deliver(const QList<QUrl>& urls, VarekModule target)
{
    const ModuleDescriptor& d = ModuleDescriptor::of(target);
    if (urls.isEmpty() || d.accepts == ModuleDescriptor::Accepts::nothing)
        return;
    // For three files a, b and c, allThenShow hands over all three, while the other two hand over
    // only a.
    switch (d.delivery) {
    case ModuleDescriptor::Delivery::allThenShow:
        receive(target, urls);
        present(target);
        break;
    case ModuleDescriptor::Delivery::firstThenShow:
        receive(target, {urls.first()});
        present(target);
        break;
    case ModuleDescriptor::Delivery::showThenFirst: {
        // The tool is on screen while its file is read.
        present(target);
        const QList<QUrl> first{urls.first()};
        QPointer<NotchDropDelegate> self(this);
        // Queued so that control returns to the event loop between showing the tool and handing it
        // the file.
        QMetaObject::invokeMethod(
            this,
            [self, target, first] {
                if (self)
                    self->receive(target, first);
            },
            Qt::QueuedConnection);
        break;
    }
    }
}
