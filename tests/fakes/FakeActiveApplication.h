#pragma once

#include "Platform/ActiveApplication.h"

// The frontmost application as the test sets it; activate() also reports another regular application.
class FakeActiveApplication final : public ActiveApplication {
public:
    std::optional<Info> frontmost() const override { return current; }
    std::optional<QRect> fullscreenArea() const override { return fullscreen; }

    void setFullscreen(std::optional<QRect> area)
    {
        fullscreen = area;
        Q_EMIT fullscreenChanged();
    }
    std::optional<QRect> fullscreen;

    void activate(std::optional<Info> app = Info{QStringLiteral("org.example.Other"), QStringLiteral("Other")})
    {
        current = std::move(app);
        Q_EMIT otherApplicationActivated();
    }

    std::optional<Info> current;
};
