#include "Onboarding/OnboardingWindowController.h"

#include "Core/WindowHost.h"
#include "Platform/Application.h"
#include "Services/ForegroundSession.h"
#include "Services/PanelControl.h"
#include "Services/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>

OnboardingWindowController::OnboardingWindowController(SettingsStore& settings, QObject* parent)
    : QObject(parent), settings_(settings)
{
}

OnboardingWindowController& OnboardingWindowController::shared()
{
    static auto* controller = new OnboardingWindowController(SettingsStore::shared());
    return *controller;
}

QWidget* OnboardingWindowController::window() const
{
    return window_.data();
}

void OnboardingWindowController::show()
{
    ForegroundSession::begin();
    if (window_) {
        ForegroundSession::end();
        window_->show();
        window_->raise();
        window_->activateWindow();
        return;
    }
    auto* w = new WindowHost;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setObjectName(QStringLiteral("onboardingWindow"));
    w->setWindowTitle(QString());
    w->setFixedSize(kWidth, kHeight);
    connect(w, &WindowHost::closed, this, &OnboardingWindowController::windowClosed);
    window_ = w;
    if (QScreen* s = QGuiApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
    w->show();
    w->raise();
    w->activateWindow();
}

void OnboardingWindowController::windowClosed()
{
    window_.clear();
    if (Application::shared().isTerminating())
        return;
    settings_.setHasCompletedOnboarding(true);
    ForegroundSession::end();
}

void OnboardingWindowController::finish()
{
    settings_.setHasCompletedOnboarding(true);
    if (window_)
        window_->close();
    if (PanelControl* panel = PanelControl::shared())
        panel->present(std::nullopt, true, false);
}
