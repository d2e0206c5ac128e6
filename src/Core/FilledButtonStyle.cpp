/*
 * Blends the hover values linearly from rest; at hover 0.5 the shadow radius is 9.5 and its
 * opacity factor 0.4.
 */
#include "Core/FilledButtonStyle.h"

#include "Core/Theme.h"

FilledButtonStyle::Look FilledButtonStyle::look(double hover, double press)
{
    return {Theme::accentGradient(),
            0.14 * hover,
            withOpacity(Theme::magenta, 0.3 + 0.2 * hover),
            7 + 5 * hover,
            {0, 2},
            {1 - 0.03 * press, 1}};
}
