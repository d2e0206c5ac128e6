#pragma once

#include "Platform/ColorSampler.h"

#include <utility>

// A sampler that stays up until the test answers for the user.
class FakeColorSampler final : public ColorSampler {
public:
    void show(Completion completion) override
    {
        ++shows;
        pending = std::move(completion);
    }

    bool isShowing() const { return bool(pending); }
    // The user's click on a pixel of this colour, or a cancel (none).
    void answer(std::optional<Color> color)
    {
        auto c = std::exchange(pending, nullptr);
        if (c)
            c(color);
    }
    void pick(double r, double g, double b) { answer(Color{r, g, b}); }
    void cancel() { answer(std::nullopt); }

    int shows = 0;
    Completion pending;
};
