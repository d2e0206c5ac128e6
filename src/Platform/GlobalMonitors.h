#pragma once

#include <QObject>

#include <functional>

// Pointer activity anywhere on the desktop, and key presses in the program's own windows.
class GlobalMonitors : public QObject {
    Q_OBJECT

public:
    struct KeyDown {
        // The window the key went to, as the address of its QWindow; 0 for none.
        quintptr window = 0;
        int key = 0; // Qt::Key
    };
    // Called on the main thread for every key press of the program; true swallows the event.
    using KeyDownHandler = std::function<bool(const KeyDown&)>;

    using QObject::QObject;

    virtual void setLocalKeyDownHandler(KeyDownHandler handler) = 0;

    static GlobalMonitors& shared();

Q_SIGNALS:
    // A left, right or other button went down over a window of another application (never the wheel).
    void mouseDownElsewhere();
    // The pointer moved while no button was held; at most once per turn of the event loop.
    void mouseMoved();
};
