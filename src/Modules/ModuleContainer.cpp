#include "Modules/ModuleContainer.h"

#include "Modules/Assets/AssetShelfService.h"
#include "Modules/Assets/AssetsModuleView.h"
#include "Modules/AudioInfo/AudioInfoModuleView.h"
#include "Modules/AudioInfo/AudioInspector.h"
#include "Modules/Clipboard/ClipboardModuleView.h"
#include "Modules/ImageInfo/ImageInfoModuleView.h"
#include "Modules/ImageInfo/ImageInspector.h"
#include "Services/AudioPreviewService.h"
#include "Services/RecentThumbnails.h"
#include "Modules/ModuleHeightKey.h"
#include "Platform/Feedback.h"
#include "Services/ClipboardService.h"
#include "Modules/ModulePlaceholderView.h"
#include "Modules/Projects/ProjectsModuleView.h"
#include "Modules/Projects/ProjectsService.h"
#include "Notch/NotchViewModel.h"
#include "Platform/Workspace.h"
#include "Services/SettingsStore.h"

#include <QMetaObject>

ModuleContainer::ModuleContainer(VarekModule module, NotchViewModel& viewModel, QWidget* parent)
    : ModuleContainer(module, viewModel, Services{}, parent)
{
}

ModuleContainer::ModuleContainer(VarekModule module, NotchViewModel& viewModel, const Services& services,
                                 QWidget* parent)
    : QWidget(parent), module_(module), viewModel_(viewModel), services_(services)
{
    setAttribute(Qt::WA_TranslucentBackground);
    view_ = makeView();
    view_->setGeometry(rect());
    view_->show();
    heightsChanged();
}

ModuleContainer::~ModuleContainer() = default;

SettingsStore& ModuleContainer::settings() const
{
    return services_.settings ? *services_.settings : SettingsStore::shared();
}

QWidget* ModuleContainer::makeView()
{
    auto onBack = [this] { back(); };
    switch (module_) {
    case VarekModule::clipboard:
        return new ClipboardModuleView(onBack, services_.clipboard ? *services_.clipboard : ClipboardService::shared(),
                                       settings(), services_.haptics ? *services_.haptics : Haptics::shared(), this);
    case VarekModule::audioInfo:
        return new AudioInfoModuleView(
            onBack, services_.audioInspector ? *services_.audioInspector : AudioInspector::shared(),
            services_.preview ? *services_.preview : AudioPreviewService::shared(), settings(), this);
    case VarekModule::imageInfo:
        return new ImageInfoModuleView(
            onBack, services_.imageInspector ? *services_.imageInspector : ImageInspector::shared(),
            services_.thumbnails ? *services_.thumbnails : RecentThumbnails::shared(), settings(), this);
    case VarekModule::assets:
        return new AssetsModuleView(
            onBack,
            AssetsModuleView::Services{services_.shelf ? *services_.shelf : AssetShelfService::shared(),
                                       services_.preview ? *services_.preview : AudioPreviewService::shared(),
                                       services_.workspace ? *services_.workspace : Workspace::shared(), settings()},
            this);
    case VarekModule::projects:
        return new ProjectsModuleView(
            onBack,
            ProjectsModuleView::Services{services_.projects ? *services_.projects : ProjectsService::shared(),
                                         settings()},
            this);
    default:
        // Each tool's own view replaces its placeholder as it joins the program.
        return new ModulePlaceholderView(module_, onBack, settings(), this);
    }
}

ModuleContainer* ModuleContainer::enclosing(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* c = qobject_cast<ModuleContainer*>(const_cast<QWidget*>(w)))
            return c;
    return nullptr;
}

void ModuleContainer::select(VarekModule module)
{
    viewModel_.select(module);
}

void ModuleContainer::back()
{
    if (viewModel_.selection())
        viewModel_.backToSelector();
}

std::optional<double> ModuleContainer::contentHeight() const
{
    return view_ ? ModuleHeightKey::merged(view_) : std::nullopt;
}

void ModuleContainer::heightsChanged()
{
    if (reportPending_)
        return;
    reportPending_ = true;
    QMetaObject::invokeMethod(this, &ModuleContainer::report, Qt::QueuedConnection);
}

void ModuleContainer::report()
{
    reportPending_ = false;
    const std::optional<double> merged = contentHeight();
    // None never erases a number.
    if (!merged || merged == reported_)
        return;
    reported_ = merged;
    Q_EMIT contentHeightReported(merged);
}

void ModuleContainer::resizeEvent(QResizeEvent*)
{
    if (view_)
        view_->setGeometry(rect());
}
