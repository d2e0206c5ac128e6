#pragma once

#include <QRect>
#include <QRegion>

class QWindow;

// What the desktop does for the notch panel's window beyond Qt's own window calls: a window that
// floats above everything without taking focus when shown, takes pointer input only inside one
// rectangle, and can take the keyboard without activating the program.
class PanelWindow {
public:
    virtual ~PanelWindow() = default;

    // Called once, after the native window exists and before it is first shown.
    virtual void prepare(QWindow* window) = 0;
    // Pointer input, hover and drops reach `window` only inside `rect` (window coordinates); everywhere
    // else they go to whatever lies below. An empty rectangle makes the whole window pass through.
    virtual void setInputRect(QWindow* window, const QRect& rect) = 0;
    // The drawn outline (window coordinates). Where translucent pixels cannot blend with the desktop
    // (no compositor), the window is cut to it.
    virtual void setVisibleRegion(QWindow* window, const QRegion& region) = 0;
    // Above every other window, now.
    virtual void raise(QWindow* window) = 0;
    // A dialog of this program (a file chooser, an alert): while it is shown, the panel's windows stay
    // beneath it, so that it is seen whole and takes the clicks on its area.
    virtual void keepBeneath(QWindow* dialog) { (void)dialog; }

    virtual void takeKeyboard(QWindow* window) = 0;
    // Hands the keyboard back to the window that had it, when `window` still has it.
    virtual void returnKeyboard(QWindow* window) = 0;
    virtual bool hasKeyboard(const QWindow* window) const = 0;

    // Whether a compositor blends translucent pixels with what lies below (other windows use it too).
    virtual bool compositorRuns() const = 0;

    static PanelWindow& shared();
};
