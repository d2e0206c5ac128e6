#include "Notch/NotchDropDelegate.h"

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
    if (data && data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        std::copy_if(urls.cbegin(), urls.cend(), std::back_inserter(info.fileUrls),
                     [](const QUrl& u) { return u.isLocalFile() && !u.toLocalFile().isEmpty(); });
    }
    return info;
}

NotchDropDelegate::Hooks& NotchDropDelegate::sharedHooks()
{
    static Hooks hooks;
    return hooks;
}

NotchDropDelegate::NotchDropDelegate(NotchViewModel& viewModel, SettingsStore& settings, PanelControl* panel,
                                     Hooks* hooks, QObject* parent)
    : QObject(parent), viewModel_(viewModel), settings_(settings), panel_(panel),
      hooks_(hooks ? hooks : &sharedHooks())
{
}

PanelControl* NotchDropDelegate::panel() const
{
    return panel_ ? panel_ : PanelControl::shared();
}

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
    if (enabled.contains(VarekModule::assets))
        list.append(VarekModule::assets);
    if (any(TypeConformance::Kind::Folder)) {
        if (enabled.contains(VarekModule::projects))
            list.append(VarekModule::projects);
        return list;
    }
    if (enabled.contains(VarekModule::imageInfo) && any(TypeConformance::Kind::Image))
        list.append(VarekModule::imageInfo);
    if (enabled.contains(VarekModule::audioInfo) && any(TypeConformance::Kind::Audio))
        list.append(VarekModule::audioInfo);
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
    std::optional<VarekModule> target = viewModel_.hoveredDropZone();
    if (!target && !viewModel_.dropTargets().isEmpty())
        target = viewModel_.dropTargets().first();
    viewModel_.endRouting(true);
    if (!target)
        return false;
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

void NotchDropDelegate::deliver(const QList<QUrl>& urls, VarekModule target)
{
    if (urls.isEmpty())
        return;
    switch (target) {
    case VarekModule::assets:
        if (hooks_->assets)
            hooks_->assets(urls);
        present(target);
        break;
    case VarekModule::projects:
        if (hooks_->projects)
            hooks_->projects(urls);
        present(target);
        break;
    case VarekModule::imageInfo:
        if (hooks_->imageInfo)
            hooks_->imageInfo(urls.first());
        present(target);
        break;
    case VarekModule::audioInfo: {
        // The tool is on screen while its file is read.
        present(target);
        const QUrl first = urls.first();
        QPointer<NotchDropDelegate> self(this);
        QMetaObject::invokeMethod(
            this,
            [self, first] {
                if (self && self->hooks_->audioInfo)
                    self->hooks_->audioInfo(first);
            },
            Qt::QueuedConnection);
        break;
    }
    case VarekModule::clipboard:
    case VarekModule::color:
        break;
    }
}
