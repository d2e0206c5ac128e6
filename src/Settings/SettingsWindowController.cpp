#include "Settings/SettingsWindowController.h"

#include "Core/WindowHost.h"
#include "Core/WindowPlaceholder.h"
#include "Services/ForegroundSession.h"
#include "Services/PanelControl.h"


SettingsWindowController& SettingsWindowController::shared()
{
    static auto* controller = new SettingsWindowController;
    return *controller;
}

QWidget* SettingsWindowController::window() const
{
    return window_.data();
}

void SettingsWindowController::show(SettingsSection section)
{
    if (PanelControl* panel = PanelControl::shared())
        panel->collapse();
    ForegroundSession::begin();
    if (window_) {
        // Already open: the window keeps the session it began when it was built.
        ForegroundSession::end();
        window_->bringForward();
        return;
    }
    section_ = section;
    window_ = new WindowHost(QStringLiteral("settingsWindow"), QStringLiteral("Quillbay Settings"),
                             QSize(kWidth, kHeight));
    connect(window_, &WindowHost::closed, this, [] { ForegroundSession::end(); });
    new WindowPlaceholder(QStringLiteral("Quillbay Settings"),
                          QStringLiteral("General, appearance, tools, shortcuts and updates will be set here."), window_);
    window_->bringForward();
}
