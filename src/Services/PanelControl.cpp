/*
 * Holds one plain pointer to the installed panel, without owning it.
 */
#include "Services/PanelControl.h"

namespace {
PanelControl* gControl = nullptr;
}

PanelControl* PanelControl::shared()
{
    return gControl;
}

void PanelControl::install(PanelControl* control)
{
    gControl = control;
}
