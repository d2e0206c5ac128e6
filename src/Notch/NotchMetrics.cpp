#include "Notch/NotchMetrics.h"

#include <algorithm>

NotchMetrics NotchMetrics::measure(const Screens::Screen& screen)
{
    const double top = screen.safeAreaTop;
    // The desktop's top panel plays the menu bar; a display without one still gets a 24-point band.
    const double menu = std::max(24.0, double(screen.availableFrame.top() - screen.frame.top()));
    NotchMetrics m;
    if (top > 0 && screen.auxiliaryTopLeftWidth && screen.auxiliaryTopRightWidth) {
        m.hasHardwareNotch = true;
        const double width =
            std::max(140.0, screen.frame.width() - *screen.auxiliaryTopLeftWidth - *screen.auxiliaryTopRightWidth);
        m.hardwareNotchSize = QSizeF(width, top);
        m.menuBarHeight = std::max(menu, top);
    } else {
        m.menuBarHeight = menu;
    }
    return m;
}
