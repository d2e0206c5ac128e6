/*
 * Turns the raw numbers of an audio record into display texts. A missing or non-positive rate or
 * channel count gives no text, and an unusable duration gives an em dash. Fractional values go
 * through one helper that swaps the calling thread's locale around a single snprintf.
 */
#include "Media/AudioInfo.h"

#include <cmath>
#include <cstdio>
#include <locale.h>

namespace {

// C formatting, so that halves round as printf rounds them (98.25 is 98.2), in the C locale on this
// thread: the process's own LC_NUMERIC would write "44,1 kHz" under German.
QString formatted(const char* format, double v)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const locale_t previous = uselocale(cLocale);
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    // Put back at once, so later code on this thread keeps its own number format.
    uselocale(previous);
    return QString::fromLatin1(text);
}

} // namespace

std::optional<QString> AudioInfo::sampleRateString() const
{
    if (!sampleRate || !(*sampleRate > 0))
        return std::nullopt;
    const double k = *sampleRate / 1000;
    // The upper bound keeps the cast to qint64 in range.
    if (k == std::floor(k) && k < 1e15)
        return QStringLiteral("%1 kHz").arg(qint64(k));
    return formatted("%.1f kHz", k);
}

std::optional<QString> AudioInfo::channelsString() const
{
    if (!channels || *channels <= 0)
        return std::nullopt;
    if (*channels == 1)
        return QStringLiteral("Mono");
    if (*channels == 2)
        return QStringLiteral("Stereo");
    return QStringLiteral("%1 channels").arg(*channels);
}

QString AudioInfo::durationString() const
{
    if (!std::isfinite(duration) || !(duration > 0) || duration > 1e15)
        return QStringLiteral("\u2014");
    // Rounding comes before the split into fields: 59.6 becomes 60 and shows as 01:00, not 00:60.
    const qint64 t = qint64(std::round(duration));
    if (t < 3600)
        return QString::asprintf("%02lld:%02lld", t / 60, t % 60);
    return QString::asprintf("%lld:%02lld:%02lld", t / 3600, (t % 3600) / 60, t % 60);
}

QString AudioInfo::bpmString(double bpm)
{
    if (bpm == std::round(bpm))
        return formatted("%.0f BPM", bpm);
    return formatted("%.1f BPM", bpm);
}
