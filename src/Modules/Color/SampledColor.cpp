/*
 * Turns a colour's unrounded components into display text, a drawing colour and JSON, and reads
 * the JSON back. The text and drawing forms limit each component to its valid range, while rgb255,
 * hsl and the JSON work from the stored values, so a list that is written and read back compares
 * equal. The list functions build on the single-colour ones and give either the complete list or
 * nothing.
 */
#include "Modules/Color/SampledColor.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

// Halves away from zero, saturating outside the integer range; NaN has no sensible value and reads 0.
int roundedInt(double v)
{
    if (std::isnan(v))
        return 0;
    // The limits are tested while the value is still a double, because casting one outside the
    // range of int is undefined. Infinities end at the limits too.
    const double rounded = std::round(v);
    if (rounded >= double(INT_MAX))
        return INT_MAX;
    if (rounded <= double(INT_MIN))
        return INT_MIN;
    return static_cast<int>(rounded);
}

double clampedUnit(double v)
{
    // NaN is tested first: its comparisons are all false, so std::clamp would pass it through.
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

std::array<int, 3> clamped255(const std::array<int, 3>& c)
{
    return {std::clamp(c[0], 0, 255), std::clamp(c[1], 0, 255), std::clamp(c[2], 0, 255)};
}

std::array<double, 3> hslOf(double r, double g, double b)
{
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2;
    // For a grey, d would be 0 and the divisions below would have no meaning, so hue and
    // saturation are set to 0.
    if (max == min)
        return {0, 0, l};
    const double d = max - min;
    // For 0.2, 0.4, 0.6: l is 0.4, d is 0.4 and s is 0.4 / 0.8 = 0.5. Blue is the maximum, so h is
    // -0.2 / 0.4 + 4 = 3.5, which gives 210 degrees.
    const double s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
    // Counted in sixths of the circle. When red leads and blue exceeds green the quotient is
    // negative, and adding 6 wraps it: 1, 0, 0.5 gives 5.5, or 330 degrees.
    double h;
    // When two channels share the maximum, the earlier of r, g, b decides.
    if (r == max)
        h = (g - b) / d + (g < b ? 6 : 0);
    else if (g == max)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    return {h * 60, s, l};
}

void appendNumber(QByteArray& out, double v)
{
    // The shortest form of a double takes at most 24 characters, as in -1.7976931348623157e+308,
    // so the buffer suffices and the result's error code needs no test.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr - buffer);
}

} // namespace

std::array<int, 3> SampledColor::rgb255() const
{
    return {roundedInt(r * 255), roundedInt(g * 255), roundedInt(b * 255)};
}

QString SampledColor::hex() const
{
    // Clamping keeps each channel to two hex digits: 1.2 becomes 306, then 255, and prints FF. A
    // channel of 7 is padded to 07.
    const auto c = clamped255(rgb255());
    return QStringLiteral("#%1%2%3")
        .arg(c[0], 2, 16, QLatin1Char('0'))
        .arg(c[1], 2, 16, QLatin1Char('0'))
        .arg(c[2], 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString SampledColor::rgbString() const
{
    const auto c = clamped255(rgb255());
    return QStringLiteral("%1, %2, %3").arg(c[0]).arg(c[1]).arg(c[2]);
}

std::array<double, 3> SampledColor::hsl() const
{
    return hslOf(r, g, b);
}

QString SampledColor::hslString() const
{
    const auto [h, s, l] = hslOf(clampedUnit(r), clampedUnit(g), clampedUnit(b));
    // The percent signs after %2 and %3 have no digit behind them, so arg leaves them as text.
    return QStringLiteral("%1°, %2%, %3%").arg(roundedInt(h)).arg(roundedInt(s * 100)).arg(roundedInt(l * 100));
}

QColor SampledColor::toColor() const
{
    return QColor::fromRgbF(float(clampedUnit(r)), float(clampedUnit(g)), float(clampedUnit(b)));
}

std::optional<QByteArray> SampledColor::toJson() const
{
    if (!std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b))
        return std::nullopt;
    // Written by hand: the members keep this order, which a JSON object would sort away.
    QByteArray out("{\"r\":");
    appendNumber(out, r);
    out.append(",\"g\":");
    appendNumber(out, g);
    out.append(",\"b\":");
    appendNumber(out, b);
    out.append('}');
    return out;
}

std::optional<SampledColor> SampledColor::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue r = o.value(QLatin1String("r"));
    const QJsonValue g = o.value(QLatin1String("g"));
    const QJsonValue b = o.value(QLatin1String("b"));
    if (!r.isDouble() || !g.isDouble() || !b.isDouble())
        return std::nullopt;
    return SampledColor{r.toDouble(), g.toDouble(), b.toDouble()};
}

std::optional<QByteArray> SampledColor::encodeList(const QList<SampledColor>& colors)
{
    // An empty list gives [], which decodeList reads back as an empty list, not as a failure.
    QByteArray out("[");
    for (qsizetype i = 0; i < colors.size(); ++i) {
        const auto one = colors[i].toJson();
        if (!one)
            return std::nullopt;
        if (i > 0)
            out.append(',');
        out.append(*one);
    }
    out.append(']');
    return out;
}

std::optional<QList<SampledColor>> SampledColor::decodeList(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<SampledColor> out;
    const QJsonArray array = doc.array();
    out.reserve(array.size());
    for (const QJsonValue& v : array) {
        const auto c = fromJson(v);
        // One bad element rejects the whole list, so ColorService::load reports it as unreadable
        // rather than going on with part of it.
        if (!c)
            return std::nullopt;
        out.append(*c);
    }
    return out;
}

size_t qHash(const SampledColor& color, size_t seed)
{
    // Hashes the same three components that equality compares, so equal colours share a hash.
    return qHashMulti(seed, color.r, color.g, color.b);
}
