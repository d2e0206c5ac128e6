#pragma once

// What the view model's hover road asks of the panel's owner (NotchController implements it), so that
// the view model does not depend on the controller.
class NotchHoverRequests {
public:
    virtual ~NotchHoverRequests() = default;
    // The pointer rested on the closed notch: open the selector without taking the keyboard.
    virtual void openByHover() = 0;
    // The pointer left a panel that hovering opened.
    virtual void startHoverDismissWatch() = 0;
};
