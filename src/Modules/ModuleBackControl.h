#pragma once

#include "Core/KitButton.h"
#include "Core/NotchTheme.h"
#include "Core/PaintCache.h"

class SettingsStore;

// The tool frame's way back to the selector: the brand logo in a 26-point rounded square, or a square
// of the panel theme's gradient when there is no logo. Fully opaque and 6 % larger under the pointer.
class ModuleBackControl final : public KitButton {
    Q_OBJECT

public:
    explicit ModuleBackControl(SettingsStore& settings, QWidget* parent = nullptr);

    static constexpr double kSize = 26;
    static constexpr double kRadius = 7;
    // The widget leaves a point around the square for it to grow into under the pointer.
    static constexpr int kOuter = 28;

    struct Look {
        double opacity; // 0.9, 1 under the pointer
        double scale;   // 1, 1.06 under the pointer
    };
    static Look look(double hover) { return {0.9 + 0.1 * hover, 1 + 0.06 * hover}; }

    QSize sizeHint() const override { return {kOuter, kOuter}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsStore& settings_;
    struct PictureKey {
        double hover;
        NotchTheme theme;
        QSize size;
        friend bool operator==(const PictureKey&, const PictureKey&) = default;
    };
    PaintCache<PictureKey> picture_;
};
