#pragma once

#include <functional>
#include <optional>

// The desktop's colour sampler: the user picks one pixel of any screen, under a magnifier, or cancels.
// The answer is the pixel's colour as sRGB components (0 … 1), or none when the user cancelled or the
// sampler could not run (no screen image, the pointer or keyboard held by another program, a display
// change meanwhile). The completion runs exactly once per show(), on the main thread, and never from
// inside show().
class ColorSampler {
public:
    struct Color {
        double red = 0;
        double green = 0;
        double blue = 0;
        bool operator==(const Color&) const = default;
    };
    using Completion = std::function<void(std::optional<Color>)>;

    virtual ~ColorSampler() = default;

    // While a sampler is up, a further show() answers none at once and leaves the first one up.
    virtual void show(Completion completion) = 0;

    static ColorSampler& shared();
};
