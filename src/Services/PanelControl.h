#pragma once

#include "Modules/VarekModule.h"

#include <optional>

// What services and windows may ask of the notch panel. NotchController implements it; services
// reach it through PanelControl::shared() so that they never depend on the panel's views.
class PanelControl {
public:
    virtual ~PanelControl() = default;

    // Opens the panel on `module`, or on the tool selector when none.
    virtual void present(std::optional<VarekModule> module, bool takeFocus, bool hoverInitiated) = 0;
    virtual void dismiss() = 0;
    // Collapses the panel without handing focus back (the settings window opening).
    virtual void collapse() = 0;
    virtual bool isExpanded() const = 0;

    // While held, clicks elsewhere and other applications' activation do not collapse the panel.
    virtual void setSuppressAutoCollapse(bool hold) = 0;
    virtual void releaseAutoCollapse(double afterSeconds) = 0;
    // Gives the panel the keyboard again (after a sampler or dialog had it); nothing without a panel.
    virtual void makeKey() {}

    // The installed controller, or null before the panel exists (and in tests that install none).
    static PanelControl* shared();
    static void install(PanelControl* control);
};
