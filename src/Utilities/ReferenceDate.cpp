#include "Utilities/ReferenceDate.h"

#include <QTimeZone>

#include <cmath>

namespace ReferenceDate {

double seconds(const QDateTime& time)
{
    return static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0 - kUnixOffset;
}

QDateTime dateTime(double seconds)
{
    // Beyond a few million years the milliseconds would not fit a 64-bit integer.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e14)
        return {};
    return QDateTime::fromMSecsSinceEpoch(qRound64((seconds + kUnixOffset) * 1000.0), QTimeZone::utc());
}

} // namespace ReferenceDate
