#pragma once

#include <QObject>

// Gives the program its window icon when the first window the window manager manages is shown (the
// settings window, the tour, a dialog), not at start: the notch and the sampler need none, and the
// pictures are decoded only when a window will show them.
class WindowIconOnFirstWindow final : public QObject {
public:
    // Watches the application until that window comes.
    WindowIconOnFirstWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
