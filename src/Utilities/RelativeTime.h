#pragma once

#include <QDateTime>
#include <QString>

// The short age text of clipboard rows: "now" under 45 seconds (and for dates in the future),
// otherwise the abbreviated relative date in English ("2 min.", whatever the desktop's language) without
// " ago".
namespace RelativeTime {

QString string(const QDateTime& date);
// The same against a given "now"; for tests.
QString string(const QDateTime& date, const QDateTime& now);

} // namespace RelativeTime
