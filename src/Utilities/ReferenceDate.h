#pragma once

#include <QDateTime>

// Dates in our list files and stored lists: seconds since 2001-01-01 00:00:00 UTC as a double, with
// fractions of a second.
namespace ReferenceDate {

// 2001-01-01 00:00:00 UTC in seconds since the Unix epoch.
inline constexpr double kUnixOffset = 978307200.0;

double seconds(const QDateTime& time);
QDateTime dateTime(double seconds);

} // namespace ReferenceDate
