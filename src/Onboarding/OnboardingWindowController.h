#pragma once

#include <QObject>
#include <QPointer>

class SettingsStore;
class WindowHost;
class QWidget;

// The one way to open the first-run window. Closing it, by its close button or by finishing the tour,
// records that onboarding is complete; quitting the program does not.
class OnboardingWindowController final : public QObject {
    Q_OBJECT

public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 560;

    explicit OnboardingWindowController(SettingsStore& settings, QObject* parent = nullptr);
    static OnboardingWindowController& shared();

    // Brings the program forward, then raises the open window or builds and shows it. Does not
    // collapse the panel.
    void show();
    // The end of the tour: record completion, close the window, open the panel on the tool selector.
    void finish();

    QWidget* window() const;

private:
    void windowClosed();

    SettingsStore& settings_;
    QPointer<WindowHost> window_;
};
