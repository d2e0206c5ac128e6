#pragma once

#include "Platform/ActiveApplication.h"

// The frontmost application is whatever the test sets; activate() also sends the activation notice.
class FakeActiveApplication final : public ActiveApplication {
public:
    std::optional<Info> frontmost() const override { return current; }

    void activate(const Info& app)
    {
        current = app;
        Q_EMIT otherApplicationActivated();
    }

    std::optional<Info> current;
};
