/*
 * Passes a tool's requests on to the view model: choices and the way back go through at once,
 * while a height waits for the event loop.
 */
#include "Notch/NotchModuleHost.h"

#include "Core/Motion.h"
#include "Notch/NotchViewModel.h"

#include <QMetaObject>

NotchModuleHost::NotchModuleHost(NotchViewModel& viewModel, QObject* parent) : QObject(parent), viewModel_(viewModel)
{
}

void NotchModuleHost::select(VarekModule module)
{
    viewModel_.select(module);
}

void NotchModuleHost::backToSelector()
{
    if (viewModel_.selection())
        viewModel_.backToSelector();
}

void NotchModuleHost::reportContentHeight(double height)
{
    // The height is captured by value; a call still queued when this host is destroyed is dropped.
    QMetaObject::invokeMethod(this, [this, height] { apply(height); }, Qt::QueuedConnection);
}

void NotchModuleHost::apply(double height)
{
    if (viewModel_.requestedContentHeight() == height)
        return;
    Motion::withAnimation(Motion::panel(), [&] { viewModel_.setRequestedContentHeight(height); });
}
