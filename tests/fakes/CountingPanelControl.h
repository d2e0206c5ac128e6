#pragma once

#include "Services/PanelControl.h"

// A panel that only counts what it is asked to do.
class CountingPanelControl final : public PanelControl {
public:
    void present(std::optional<VarekModule>, bool, bool) override { ++presentations; }
    void dismiss() override { ++dismissals; }
    void collapse() override {}
    bool isExpanded() const override { return true; }
    void setSuppressAutoCollapse(bool) override {}
    void releaseAutoCollapse(double) override {}

    int presentations = 0;
    int dismissals = 0;
};
