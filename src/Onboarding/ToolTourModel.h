#pragma once

#include "Services/VarekModule.h"

#include <QString>

class SettingsStore;

// The tool tour's state apart from its view: which tool the card shows, and whether it still moves on
// by itself. The user taking over (a switch or a picker button) stops the advance for good; the
// switches write the enabled tools straight into the store, never the tool order.
class ToolTourModel {
public:
    static constexpr double advanceSeconds = 3.4;

    explicit ToolTourModel(SettingsStore& settings) : settings_(settings) {}

    int index() const { return index_; }
    bool isAuto() const { return isAuto_; }
    VarekModule current() const;
    bool isEnabled() const;

    // One pass of the advance: the next tool (the first after the last) while still automatic.
    // Returns whether the index moved.
    bool tick();
    // A picker button: the advance stops, then the card shows the tool at `position`.
    void pick(int position);
    // The card's switch: the advance stops, then the current tool is shown in or hidden from the notch.
    void setEnabled(bool on);

    static double cardOpacity(bool enabled) { return enabled ? 1.0 : 0.55; }
    static QString switchHelp(bool enabled);

private:
    SettingsStore& settings_;
    int index_ = 0;
    bool isAuto_ = true;
};
