#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

// The magnifier of the colour sampler, in the device pixels of one screen's frozen image: a square
// grid of the pixels around the hotspot, the centre one outlined, and its hex value under the grid.
// It sits below and right of the hotspot, and flips to the other side near the screen's edges.
namespace SamplerLoupe {

inline constexpr int kCells = 11;    // pixels across; odd, so one is the centre
inline constexpr int kCellSize = 12; // device pixels per magnified pixel
inline constexpr int kOffset = 22;   // from the hotspot to the loupe's near corner
inline constexpr int kLabelGap = 6;
inline constexpr int kLabelHeight = 22;
inline constexpr int kRim = 2;
inline constexpr int kMargin = 3; // the rim's shadow beyond the bounds' contents

struct Layout {
    QRect source; // the pixels shown, kCells square around the hotspot (may reach past the image)
    QRect grid;   // where they are drawn
    QRect centre; // the hotspot's cell
    QRect label;  // the hex value's pill
    QRect bounds; // everything the loupe paints
};

Layout layout(QPoint hotspot, QSize image);

// "#RRGGBB" of the image's pixel at `p` (black outside the image).
QString hexAt(const QImage& image, QPoint p);

// Draws the loupe; `painter` works in the image's device pixels.
void paint(QPainter& painter, const QImage& image, QPoint hotspot, const Layout& layout);

} // namespace SamplerLoupe
