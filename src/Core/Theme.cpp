#include "Core/Theme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace Theme {

LinearGradient accentGradient()
{
    return LinearGradient::evenlySpaced({pink, purple, blue}, LinearGradient::leading, LinearGradient::trailing);
}

LinearGradient accentSeam()
{
    return LinearGradient::evenlySpaced({pink, magenta, purple, blue, cyan}, LinearGradient::topLeading,
                                        LinearGradient::bottomTrailing);
}

namespace Font {

namespace {

// Without a primary screen, 96 dpi stands in, so the conversions still have a usable value.
double logicalDpi()
{
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInch();
    return 96.0;
}

void applySize(QFont& font, double px)
{
    // Whole sizes as pixel sizes; fractional ones as the point size that draws that many pixels, since
    // a Qt point size would be scaled by the display's dpi.
    if (std::abs(px - std::round(px)) < 1e-9)
        font.setPixelSize(static_cast<int>(std::round(px)));
    else
        font.setPointSizeF(px * 72.0 / logicalDpi());
}

// Much of what the kit draws comes from the user (file names, clipboard text, tags), and is shown as it
// is: Inter's contextual alternates would draw "640x480" as "640×480" and join "->" into an arrow. Without
// shaping, Latin text gets the glyph of each character; scripts that need shaping keep it.
void verbatim(QFont& font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
}

} // namespace

QFont system(double pixelSize, QFont::Weight weight)
{
    QFont f(QStringLiteral("Inter"));
    f.setStyleHint(QFont::SansSerif); // sets the strategy too: the hint goes first
    verbatim(f);
    f.setWeight(weight);
    applySize(f, pixelSize);
    return f;
}

QFont monospaced(double pixelSize, QFont::Weight weight)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::Monospace);
    verbatim(f);
    f.setWeight(weight);
    applySize(f, pixelSize);
    return f;
}

double pixelSize(const QFont& font)
{
    // Qt reports -1 for a font sized in points, which leads to the conversion below: 9.375 points
    // at 96 dpi gives 12.5 again. The dpi is read at each call, so the answer follows the primary
    // screen.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * logicalDpi() / 72.0;
}

QFont sectionLabel() { return system(10, QFont::DemiBold); }
QFont title() { return system(14, QFont::DemiBold); }
QFont body() { return system(12.5, QFont::Normal); }
QFont bodyMedium() { return system(12.5, QFont::Medium); }
QFont caption() { return system(11, QFont::Normal); }
QFont captionMedium() { return system(11, QFont::Medium); }
QFont micro() { return system(10, QFont::Medium); }
QFont mono() { return monospaced(12, QFont::Medium); }
QFont monoLarge() { return monospaced(15, QFont::Medium); }

} // namespace Font

} // namespace Theme
