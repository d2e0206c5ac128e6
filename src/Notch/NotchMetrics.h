#pragma once

#include "Platform/Screens.h"

#include <QSizeF>

// The notch geometry of one display: its camera housing, if any, and the height of its menu-bar band.
struct NotchMetrics {
    bool hasHardwareNotch = false;
    QSizeF hardwareNotchSize;
    double menuBarHeight = 24;

    bool operator==(const NotchMetrics&) const = default;

    static NotchMetrics measure(const Screens::Screen& screen);
};
