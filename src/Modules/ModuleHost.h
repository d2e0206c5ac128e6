#pragma once

#include "Services/VarekModule.h"

// What a tool's frame asks of whatever shows it (the panel): another tool, the way back to the tool
// selector, and the content height the tool wants. The frame knows nothing else of its host.
class ModuleHost {
public:
    virtual ~ModuleHost() = default;

    // The tool strip's choice of another tool.
    virtual void select(VarekModule module) = 0;
    // The back control: the selector again.
    virtual void backToSelector() = 0;
    // The merged height the shown tool wants (content plus the frame's 106), after it changed.
    virtual void reportContentHeight(double height) = 0;
};
