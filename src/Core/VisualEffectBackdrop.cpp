/*
 * Fills its rectangle with a translucent tint picked by material and by the scheme in force at
 * each paint, so a scheme change needs only a repaint.
 */
#include "Core/VisualEffectBackdrop.h"

#include "Core/EffectiveScheme.h"

#include <QPainter>

VisualEffectBackdrop::VisualEffectBackdrop(Material material, Blending blending, bool isEmphasized, QWidget* parent)
    : QWidget(parent), material_(material), blending_(blending), emphasized_(isEmphasized)
{
    // Lets clicks pass to whatever lies beneath the backdrop.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VisualEffectBackdrop::setMaterial(Material m)
{
    if (m == material_)
        return;
    material_ = m;
    update();
}

QColor VisualEffectBackdrop::tint(Material material, ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    switch (material) {
    // This material has one dark tint for both schemes; the others choose by scheme.
    case Material::hudWindow: return QColor::fromRgbF(0.118f, 0.114f, 0.129f, 0.8f);
    case Material::popover:
        return dark ? QColor::fromRgbF(0.165f, 0.161f, 0.176f, 0.82f) : QColor::fromRgbF(0.925f, 0.922f, 0.937f, 0.82f);
    case Material::underWindowBackground:
        return dark ? QColor::fromRgbF(0.141f, 0.137f, 0.153f, 0.9f) : QColor::fromRgbF(0.937f, 0.933f, 0.945f, 0.9f);
    }
    // Reached only by a value outside the listed materials, which then paints nothing visible.
    return Qt::transparent;
}

void VisualEffectBackdrop::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), tint(material_, EffectiveScheme::of(this)));
}
