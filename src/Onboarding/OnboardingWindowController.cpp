#include "Onboarding/OnboardingWindowController.h"

#include "Core/WindowHost.h"
#include "Core/WindowPlaceholder.h"
#include "Platform/Application.h"
#include "Services/ForegroundSession.h"
#include "Services/PanelControl.h"
#include "Services/SettingsStore.h"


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
        // Already open: the window keeps the session it began when it was built.
        ForegroundSession::end();
        window_->bringForward();
        return;
    }
    window_ = new WindowHost(QStringLiteral("onboardingWindow"), QString(), QSize(kWidth, kHeight));
    connect(window_, &WindowHost::closed, this, &OnboardingWindowController::windowClosed);
    new WindowPlaceholder(QStringLiteral("Welcome to Quillbay"),
                          QStringLiteral("A short tour of the notch and its tools will be shown here."), window_);
    window_->bringForward();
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
