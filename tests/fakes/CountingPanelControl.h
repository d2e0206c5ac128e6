/*
 * Stands in for the panel in tests: present() and dismiss() raise counters, and the arguments of
 * the latest present() are kept. The panel reports itself expanded whatever was called, and the
 * collapse-related calls leave no trace.
 */
#pragma once

#include "Services/PanelControl.h"

// A panel that only counts what it is asked to do.
class CountingPanelControl final : public PanelControl {
public:
    void present(std::optional<VarekModule> module, bool takeFocus, bool hoverInitiated) override
    {
        ++presentations;
        lastModule = module;
        lastTakeFocus = takeFocus;
        lastHoverInitiated = hoverInitiated;
    }
    void dismiss() override { ++dismissals; }
    void collapse() override {}
    bool isExpanded() const override { return true; }
    void setSuppressAutoCollapse(bool) override {}
    void releaseAutoCollapse(double) override {}

    int presentations = 0;
    std::optional<VarekModule> lastModule;
    bool lastTakeFocus = false;
    bool lastHoverInitiated = false;
    int dismissals = 0;
};
