#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <optional>

// The displays, the pointer and the mouse buttons. Coordinates are global, in device-independent
// pixels, with the origin at the top left of the virtual desktop.
class Screens : public QObject {
    Q_OBJECT

public:
    struct Screen {
        // Identity: a display keeps its id for as long as it is connected; a new one gets a new id.
        quint64 id = 0;
        QRect frame;
        // The frame without the desktop's panels (its top inset is the menu-bar band).
        QRect availableFrame;
        // The inset of a camera housing at the top edge, and the menu-bar areas left and right of it.
        // Linux displays report none; fake screens in tests do.
        double safeAreaTop = 0;
        std::optional<double> auxiliaryTopLeftWidth;
        std::optional<double> auxiliaryTopRightWidth;

        bool operator==(const Screen&) const = default;
    };

    using QObject::QObject;

    // Every display, the primary one first.
    virtual QList<Screen> screens() const = 0;
    // The primary display, none without displays.
    virtual std::optional<Screen> mainScreen() const = 0;
    virtual QPoint pointerLocation() const = 0;
    // Buttons 1 to 3 held now, anywhere on the desktop (the wheel does not count).
    virtual Qt::MouseButtons pressedButtons() const = 0;

    // The first display whose frame holds the pointer, else the main display (none without displays).
    std::optional<Screen> underPointer() const;

    static Screens& shared();

Q_SIGNALS:
    // Displays were added, removed, moved or resized, or their panels changed.
    void screensChanged();
};
