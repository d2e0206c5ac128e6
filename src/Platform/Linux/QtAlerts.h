#pragma once

#include "Platform/Alerts.h"

// Alerts as application-modal QMessageBoxes.
class QtAlerts final : public Alerts {
public:
    int run(const Alert& alert) override;
};
