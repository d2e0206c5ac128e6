#pragma once

#include "Platform/Appearance.h"

#include <QColor>
#include <QWidget>

// The glass behind a panel or window. X11 has no live blur behind windows, so the glass is a tinted
// translucent fill in the material's colour; blending and emphasis are kept for callers that set them.
class VisualEffectBackdrop final : public QWidget {
    Q_OBJECT

public:
    enum class Material : int { popover = 6, hudWindow = 13, underWindowBackground = 21 };
    enum class Blending : int { behindWindow = 0, withinWindow = 1 };

    explicit VisualEffectBackdrop(Material material = Material::popover, Blending blending = Blending::behindWindow,
                                  bool isEmphasized = false, QWidget* parent = nullptr);

    Material material() const { return material_; }
    Blending blending() const { return blending_; }
    bool isEmphasized() const { return emphasized_; }
    void setMaterial(Material m);
    void setBlending(Blending b) { blending_ = b; }
    void setEmphasized(bool on) { emphasized_ = on; }

    // The material's fill on `scheme` (the HUD material is dark on both).
    static QColor tint(Material material, ColorScheme scheme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Material material_;
    Blending blending_;
    bool emphasized_;
};
