/*
 * Stores a wanted height as a dynamic property on a widget and folds the heights found in a widget
 * tree into one number.
 */
#include "Modules/ModuleHeightKey.h"

#include "Modules/ModuleContainer.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* kProperty = "quillbay.moduleContentHeight";

void mergeInto(const QWidget* view, std::optional<double>& value)
{
    // A view is reduced before its children, so a nested height wins: 300 on the parent and 200 on
    // its child give 200.
    value = ModuleHeightKey::reduce(value, ModuleHeightKey::written(view));
    for (const QObject* child : view->children())
        if (child->isWidgetType())
            mergeInto(static_cast<const QWidget*>(child), value);
}

} // namespace

void ModuleHeightKey::write(QWidget* view, double height)
{
    // Stored before the container is told, so a merge made during that call already sees the new
    // height.
    view->setProperty(kProperty, height);
    if (ModuleContainer* container = ModuleContainer::enclosing(view))
        container->heightsChanged();
}

std::optional<double> ModuleHeightKey::written(const QWidget* view)
{
    const QVariant v = view->property(kProperty);
    if (!v.isValid())
        return std::nullopt;
    return v.toDouble();
}

std::optional<double> ModuleHeightKey::merged(const QWidget* root)
{
    std::optional<double> value;
    mergeInto(root, value);
    return value;
}
