#pragma once

#include "Platform/GlobalMonitors.h"

#include <xcb/xcb.h>

class X11Connection;

// Mouse-downs and motion anywhere, from XInput 2 raw events on the root of the private connection;
// key presses of the program's own windows, from an application event filter.
class X11GlobalMonitors final : public GlobalMonitors {
    Q_OBJECT

public:
    explicit X11GlobalMonitors(X11Connection* connection, QObject* parent = nullptr);
    ~X11GlobalMonitors() override;

    void setLocalKeyDownHandler(KeyDownHandler handler) override { keyHandler_ = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handle(xcb_generic_event_t* event);
    void buttonPressed(uint32_t button);
    void motionTurn();
    bool pointerOverOwnWindow();

    X11Connection* connection_;
    int filterId_ = 0;
    bool motionPending_ = false;
    KeyDownHandler keyHandler_;
};
