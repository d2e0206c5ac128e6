#pragma once

// The program as a desktop application: its activation policy, bringing it to the front, handing
// the keyboard back, and the orderly quit.
class Application {
public:
    // Accessory: no taskbar presence (the resting state). Regular: while a window needs the foreground.
    enum class Policy { Accessory, Regular };

    virtual ~Application() = default;

    virtual Policy activationPolicy() const = 0;
    virtual void setActivationPolicy(Policy policy) = 0;
    // Brings the program's windows to the front.
    virtual void activate() = 0;
    // Gives the keyboard back to the window that had it before the program took it.
    virtual void deactivate() = 0;
    // The orderly quit: quit-time clean-up runs, pending writes are flushed, then the process ends.
    virtual void terminate() = 0;
    // True once terminate() ran: a window closing then is the quit, not the user closing it.
    virtual bool isTerminating() const = 0;

    static Application& shared();
};
