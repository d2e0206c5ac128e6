#pragma once

// Haptic feedback (the alignment pattern, at once) and the system beep.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void perform() = 0;
    static Haptics& shared();
};

class Beep {
public:
    virtual ~Beep() = default;
    virtual void beep() = 0;
    static Beep& shared();
};
