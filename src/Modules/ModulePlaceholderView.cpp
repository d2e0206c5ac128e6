/*
 * Wraps an empty state for one tool in a ModuleChrome frame and reports a fixed content height for
 * it.
 */
#include "Modules/ModulePlaceholderView.h"
#include "Modules/ModuleTexts.h"

#include "Core/EmptyStateView.h"
#include "Modules/ModuleChrome.h"

ModulePlaceholderView::ModulePlaceholderView(VarekModule module, std::function<void()> onBack, SettingsStore& settings,
                                             QWidget* parent)
    : QWidget(parent), chrome_(new ModuleChrome(module, std::move(onBack), settings, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    chrome_->setContent(new EmptyStateView(ModuleTexts::symbol(module), ModuleTexts::summary(module)));
    chrome_->reportContentHeight(kContentHeight);
}

void ModulePlaceholderView::resizeEvent(QResizeEvent*)
{
    // The frame is a plain child without a layout, so it follows the view's size only through this
    // call.
    chrome_->setGeometry(rect());
}
