#pragma once

#include <QByteArray>
#include <QColor>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>

// One picked colour: its red, green and blue components in sRGB, 0 … 1, kept unrounded. Equality is
// exact (0.5 and 0.50000001 are two colours), so two colours may share one hex form and id.
struct SampledColor {
    double r = 0;
    double g = 0;
    double b = 0;

    friend bool operator==(const SampledColor&, const SampledColor&) = default;

    // Each component times 255, halves away from zero, not clamped (a component outside 0 … 1 gives a
    // number outside 0 … 255; one beyond the integer range saturates, and NaN gives 0).
    std::array<int, 3> rgb255() const;
    // "#RRGGBB" in upper case. The text forms clamp each component to 0 … 255, so a hand-edited stored
    // component far outside 0 … 1 still reads as a colour.
    QString hex() const;
    QString id() const { return hex(); }
    // "R, G, B".
    QString rgbString() const;
    // Hue in degrees (0 to below 360), saturation and lightness 0 … 1, from the stored components.
    std::array<double, 3> hsl() const;
    // "H°, S%, L%", each rounded half away from zero after scaling (a hue of 359.88 reads 360°); from
    // the components clamped to 0 … 1.
    QString hslString() const;

    // The opaque sRGB colour drawn for it.
    QColor toColor() const;
    // 0.2126 r + 0.7152 g + 0.0722 b of the stored components, without linearisation.
    double luma() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }

    // {"r":…,"g":…,"b":…} in that order, each number in its shortest form that reads back exactly.
    // None when a component is not finite (JSON has no such number).
    std::optional<QByteArray> toJson() const;
    // Needs "r", "g" and "b", each a number; any other member is ignored.
    static std::optional<SampledColor> fromJson(const QJsonValue& value);

    // A list as a compact JSON array, in order; none when any entry cannot be written.
    static std::optional<QByteArray> encodeList(const QList<SampledColor>& colors);
    // A JSON array of colours; none when the bytes are not one, or any element fails.
    static std::optional<QList<SampledColor>> decodeList(const QByteArray& bytes);
};

size_t qHash(const SampledColor& color, size_t seed = 0);
