#include "Onboarding/OnboardingWindowController.h"

#include "Core/WindowHost.h"
#include "Onboarding/OnboardingView.h"
#include "Platform/Application.h"
#include "Platform/LogCategories.h"
#include "Platform/PanelWindow.h"
#include "Services/ForegroundSession.h"
#include "Services/PanelControl.h"
#include "Services/SettingsStore.h"
#include "Utilities/ProcessInstance.h"

#include <QVBoxLayout>

OnboardingWindowController::OnboardingWindowController(OnboardingServices services, QObject* parent)
    : QObject(parent), services_(services)
{
}

OnboardingWindowController& OnboardingWindowController::shared()
{
    return ProcessInstance<OnboardingWindowController>::get();
}

QWidget* OnboardingWindowController::window() const
{
    return window_.data();
}

OnboardingView* OnboardingWindowController::view() const
{
    return view_.data();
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
    // No title bar of the window manager's: the view draws its own close button and its background
    // moves the window. The manager's own close (Alt+F4, a taskbar) still arrives as a close.
    window_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window_->setWindowRole(QStringLiteral("onboarding"));
    // It has no title bar, but a screen reader still names it.
    window_->setAccessibleName(QStringLiteral("Welcome to Quillbay"));
    // Translucency only where a compositor blends it with the desktop; elsewhere the backdrop is opaque.
    const bool translucent = PanelWindow::shared().compositorRuns();
    if (translucent)
        window_->setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<OnboardingWindowController> self(this);
    view_ = new OnboardingView(
        services_,
        [self] {
            if (self)
                self->finish();
        },
        translucent, window_);
    layout->addWidget(view_);
    connect(window_, &WindowHost::closed, this, &OnboardingWindowController::windowClosed);
    qCInfo(lcOnboarding, "Onboarding window opened (%s backdrop)", translucent ? "translucent" : "opaque");
    window_->bringForward();
}

void OnboardingWindowController::windowClosed()
{
    window_.clear();
    view_.clear();
    if (Application::shared().isTerminating())
        return;
    services_.settings.setHasCompletedOnboarding(true);
    ForegroundSession::end();
    qCInfo(lcOnboarding, "Onboarding window closed; onboarding complete");
}

void OnboardingWindowController::finish()
{
    services_.settings.setHasCompletedOnboarding(true);
    // The panel takes the keyboard before the tour goes: a window manager hands the focus of a closed
    // window to another one, and would take it from the panel that had just taken it.
    if (PanelControl* panel = services_.panel ? services_.panel() : nullptr)
        panel->present(std::nullopt, true, false);
    if (window_)
        window_->close();
    window_.clear();
}
