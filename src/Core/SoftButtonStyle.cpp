/*
 * Maps the hover and press amounts linearly to a look: half pressed gives scale 0.97 and opacity
 * 0.875.
 */
#include "Core/SoftButtonStyle.h"

#include "Core/Gradient.h"

SoftButtonStyle::Look SoftButtonStyle::look(ColorScheme scheme, double hover, double press)
{
    return {withOpacity(Palette::hoverTint().on(scheme), hover), {1 - 0.06 * press, 1 - 0.25 * press}};
}
