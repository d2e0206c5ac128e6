#pragma once

#include "Platform/ActiveApplication.h"

// The frontmost application as the test sets it; activate() reports another regular application.
class FakeActiveApplication final : public ActiveApplication {
public:
    std::optional<Info> frontmost() const override { return front; }

    void activate(std::optional<Info> app = Info{QStringLiteral("org.example.Other"), QStringLiteral("Other")})
    {
        front = std::move(app);
        Q_EMIT otherApplicationActivated();
    }

    std::optional<Info> front;
};
