#include "Settings/SettingsWindowController.h"

#include "Core/WindowHost.h"
#include "Services/ForegroundSession.h"
#include "Services/PanelControl.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

void centre(QWidget* w)
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

} // namespace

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
        // The session begun above belongs to this raise; the window keeps its own.
        ForegroundSession::end();
        window_->show();
        window_->raise();
        window_->activateWindow();
        return;
    }
    build(section);
}

void SettingsWindowController::build(SettingsSection section)
{
    section_ = section;
    auto* w = new WindowHost;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(QStringLiteral("Quillbay Settings"));
    w->setFixedSize(kWidth, kHeight);
    w->setObjectName(QStringLiteral("settingsWindow"));
    connect(w, &WindowHost::closed, this, [] { ForegroundSession::end(); });
    window_ = w;
    centre(w);
    w->show();
    w->raise();
    w->activateWindow();
}
