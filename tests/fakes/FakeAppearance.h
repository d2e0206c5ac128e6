#pragma once

#include "Platform/Appearance.h"

// The desktop's scheme as the test sets it.
class FakeAppearance final : public Appearance {
    Q_OBJECT

public:
    explicit FakeAppearance(ColorScheme scheme = ColorScheme::light) : scheme_(scheme) {}

    ColorScheme systemScheme() const override { return scheme_; }
    void set(ColorScheme scheme)
    {
        // Setting the current scheme again emits nothing.
        if (scheme == scheme_)
            return;
        // Stored before the signal, so a slot that calls systemScheme() sees the new value.
        scheme_ = scheme;
        Q_EMIT systemSchemeChanged();
    }

private:
    ColorScheme scheme_;
};
