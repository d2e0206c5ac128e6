#include "Platform/Linux/LinuxApplication.h"

#include <QApplication>
#include <QWidget>

void LinuxApplication::activate()
{
    // Raise the newest visible ordinary window; the panel (a tool window) is never activated this way.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* w = *it;
        if (w->isVisible() && w->windowType() == Qt::Window) {
            w->raise();
            w->activateWindow();
            return;
        }
    }
}

void LinuxApplication::deactivate()
{
    if (focusReturner_)
        focusReturner_();
}

void LinuxApplication::terminate()
{
    terminating_ = true;
    // exit(), not quit(): quit() sends close events to every window, and closing the onboarding
    // window counts as the user finishing it.
    QCoreApplication::exit(0);
}
