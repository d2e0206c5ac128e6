#pragma once

#include "Services/VarekModule.h"

#include <functional>
#include <optional>

// What services and windows may ask of the notch panel. NotchController implements it; the composition
// root hands it to whoever needs it, so that they never depend on the panel's views.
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
};

// The panel, for those built before it (the panel is made last, so that it goes first at quit); null
// before it exists and in tests that have none.
using PanelProvider = std::function<PanelControl*()>;
