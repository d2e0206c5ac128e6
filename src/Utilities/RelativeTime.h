#pragma once

#include <QDateTime>
#include <QString>

// The short age text of clipboard rows: "now" under 45 seconds (and for dates in the future),
// otherwise the locale's abbreviated relative date ("2 min.") without " ago".
namespace RelativeTime {

QString string(const QDateTime& date);
// The same against a given "now" and locale (an ICU locale id such as "en_US"); for tests.
QString string(const QDateTime& date, const QDateTime& now, const char* locale = nullptr);

} // namespace RelativeTime
