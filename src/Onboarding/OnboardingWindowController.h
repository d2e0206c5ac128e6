#pragma once

#include "Onboarding/OnboardingServices.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class OnboardingView;
class WindowHost;
class QWidget;

// The one way to open the first-run window. Closing it in any way (its own close button, "Get Started",
// the window manager's close) records that onboarding is complete; quitting the program does not.
class OnboardingWindowController final : public QObject {
    Q_OBJECT

public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 560;

    explicit OnboardingWindowController(OnboardingServices services, QObject* parent = nullptr);
    // The program's one instance (the composition root's).
    static OnboardingWindowController& shared();

    // Brings the program forward, then raises the open window or builds and shows it on the first page.
    // Does not collapse the panel.
    void show();

    QWidget* window() const;
    OnboardingView* view() const;

private:
    // The end of the tour: record completion, close the window, open the panel on the tool selector.
    void finish();
    void windowClosed();

    OnboardingServices services_;
    QPointer<WindowHost> window_;
    QPointer<OnboardingView> view_;
};
