#include "Settings/SettingsWindowController.h"

#include "Core/FocusRing.h"
#include "Core/WindowHost.h"
#include "Services/ForegroundSession.h"
#include "Services/PanelControl.h"
#include "Settings/SettingsView.h"
#include "Utilities/ProcessInstance.h"

#include <QApplication>
#include <QVBoxLayout>

SettingsWindowController::SettingsWindowController(ServicesProvider services, PanelProvider panel, QObject* parent)
    : QObject(parent), services_(std::move(services)), panel_(std::move(panel))
{
}

SettingsWindowController& SettingsWindowController::shared()
{
    return ProcessInstance<SettingsWindowController>::get();
}

QWidget* SettingsWindowController::window() const
{
    return window_.data();
}

SettingsView* SettingsWindowController::view() const
{
    return view_.data();
}

// With no view left, this falls back to the section saved at closing.
SettingsSection SettingsWindowController::section() const
{
    return view_ ? view_->section() : section_;
}

void SettingsWindowController::show(SettingsSection section)
{
    if (PanelControl* panel = panel_ ? panel_() : nullptr)
        panel->collapse();
    ForegroundSession::begin();
    if (window_) {
        // Already open: the window keeps the session it began when it was built.
        ForegroundSession::end();
        window_->bringForward();
        return;
    }
    // Standard widgets (buttons, the text editor, menus, alerts) draw the same on every desktop.
    FocusRing::useStandardStyle();
    section_ = section;
    window_ = new WindowHost(QStringLiteral("settingsWindow"), QStringLiteral("Quillbay Settings"),
                             QSize(kWidth, kHeight));
    // Titled and closable only: no minimise or zoom; the size is fixed.
    window_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new SettingsView(services_(), section, window_);
    layout->addWidget(view_);
    connect(window_, &WindowHost::closed, this, [this] {
        if (view_)
            section_ = view_->section();
        ForegroundSession::end();
    });
    window_->bringForward();
}
