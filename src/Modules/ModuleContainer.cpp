/*
 * Hosts one tool view for its whole life and passes requests and heights on to the host. Widgets
 * inside find the container by walking up their parents. A height change only queues report(), so
 * several writes in one event loop turn give one report with the final value.
 */
#include "Modules/ModuleContainer.h"

#include "Modules/ModuleContext.h"
#include "Modules/ModuleDescriptor.h"
#include "Modules/ModuleHeightKey.h"
#include "Modules/ModuleHost.h"
#include "Modules/ModulePlaceholderView.h"

#include <QMetaObject>

ModuleContainer::ModuleContainer(VarekModule module, ModuleHost& host, ModuleContext& context, QWidget* parent)
    : QWidget(parent), module_(module), host_(host), context_(context)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Views may call enclosing() while they are being built, so the host and context references
    // are set before this. Until it returns, view_ is null and contentHeight() gives none.
    view_ = makeView();
    view_->setGeometry(rect());
    view_->show();
    heightsChanged();
}

ModuleContainer::~ModuleContainer() = default;

SettingsStore& ModuleContainer::settings() const
{
    return context_.settings();
}

QWidget* ModuleContainer::makeView()
{
    auto onBack = [this] { back(); };
    const ModuleDescriptor& d = ModuleDescriptor::of(module_);
    if (d.makeView)
        return d.makeView(context_, onBack, this);
    return new ModulePlaceholderView(module_, onBack, settings(), this);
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
    host_.select(module);
}

void ModuleContainer::back()
{
    host_.backToSelector();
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
    // Cleared before the early return and the notifications; otherwise later changes, including
    // one made during the report, would not be queued.
    reportPending_ = false;
    const std::optional<double> merged = contentHeight();
    // None never erases a number.
    if (!merged || merged == reported_)
        return;
    reported_ = merged;
    Q_EMIT contentHeightReported(merged);
    host_.reportContentHeight(*merged);
}

void ModuleContainer::resizeEvent(QResizeEvent*)
{
    if (view_)
        view_->setGeometry(rect());
}
