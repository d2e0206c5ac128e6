#pragma once

#include "Platform/Screens.h"

// Displays, pointer and buttons set by the test; setScreens() announces a display change.
class FakeScreens final : public Screens {
public:
    FakeScreens() = default;
    explicit FakeScreens(QList<Screen> initial) : list(std::move(initial)) {}

    QList<Screen> screens() const override { return list; }
    std::optional<Screen> mainScreen() const override
    {
        if (list.isEmpty())
            return std::nullopt;
        return list.first();
    }
    QPoint pointerLocation() const override { return pointer; }
    Qt::MouseButtons pressedButtons() const override { return buttons; }

    void setScreens(QList<Screen> screens)
    {
        list = std::move(screens);
        Q_EMIT screensChanged();
    }

    // A plain display: no camera housing, with a top panel `topInset` high.
    static Screen plain(quint64 id, QRect frame, int topInset = 0)
    {
        Screen s;
        s.id = id;
        s.frame = frame;
        s.availableFrame = frame.adjusted(0, topInset, 0, 0);
        return s;
    }
    // A display with a camera housing: `safeTop` high, between menu-bar areas of the given widths.
    static Screen notched(quint64 id, QRect frame, double safeTop, double leftWidth, double rightWidth)
    {
        Screen s = plain(id, frame);
        s.safeAreaTop = safeTop;
        s.auxiliaryTopLeftWidth = leftWidth;
        s.auxiliaryTopRightWidth = rightWidth;
        return s;
    }

    QList<Screen> list;
    QPoint pointer;
    Qt::MouseButtons buttons = Qt::NoButton;
};
