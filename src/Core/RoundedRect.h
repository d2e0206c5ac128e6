#pragma once

#include <QPainterPath>
#include <QRectF>

// Rounded rectangles with continuous ("smooth") corners: the curvature eases into the straight edges
// instead of jumping as a circular arc does. Where the rectangle is too small for the smooth corner, the
// corner becomes circular with the largest radius that fits.
namespace RoundedRect {

QPainterPath continuous(const QRectF& rect, double radius);
// Fully rounded ends (radius half the shorter side).
QPainterPath capsule(const QRectF& rect);
// The same outline inset by `inset` on every side with the radius reduced to match: for borders drawn
// inside the edge (a line of width w is inset by w / 2).
QPainterPath continuousInset(const QRectF& rect, double radius, double inset);

} // namespace RoundedRect
