#pragma once

#include "Platform/Feedback.h"

// Linux desktops have no haptic trackpad interface: asked for, performed by nothing.
class NoHaptics final : public Haptics {
public:
    void perform() override {}
};

class QtBeep final : public Beep {
public:
    void beep() override;
};
