#pragma once

#include "Platform/Application.h"

#include <functional>

// The application facility on a Linux desktop. The panel never shows in the taskbar; other windows are
// normal top-levels, so the policy is bookkeeping for the windows that read it. Giving the keyboard
// back is the panel backend's job: it installs `focusReturner`.
class LinuxApplication final : public Application {
public:
    Policy activationPolicy() const override { return policy_; }
    void setActivationPolicy(Policy policy) override { policy_ = policy; }
    void activate() override;
    void deactivate() override;
    void terminate() override;

    bool isTerminating() const override { return terminating_; }

    void setFocusReturner(std::function<void()> f) { focusReturner_ = std::move(f); }

private:
    Policy policy_ = Policy::Accessory;
    std::function<void()> focusReturner_;
    bool terminating_ = false;
};
