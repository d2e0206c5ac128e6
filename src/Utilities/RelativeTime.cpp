/*
 * Measures the age in seconds, picks a unit for it, lets ICU write the phrase and cuts off " ago".
 * Failures in ICU are not reported: the text falls back to "now".
 */
#include "Utilities/RelativeTime.h"

#include "Platform/Clock.h"

#include <unicode/ureldatefmt.h>

#include <cmath>
#include <memory>

namespace {

// Made on first use and kept (main thread only). The program speaks English: its ages too, whatever the
// desktop's language.
URelativeDateTimeFormatter* formatter()
{
    // The initializer runs once. A failed open is kept as null and not tried again, so ages of 45
    // seconds or more then read "now" as well.
    static const std::unique_ptr<URelativeDateTimeFormatter, void (*)(URelativeDateTimeFormatter*)> f = [] {
        UErrorCode status = U_ZERO_ERROR;
        URelativeDateTimeFormatter* made =
            ureldatefmt_open("en_US", nullptr, UDAT_STYLE_SHORT, UDISPCTX_CAPITALIZATION_NONE, &status);
        if (U_FAILURE(status) && made) {
            ureldatefmt_close(made);
            made = nullptr;
        }
        return std::unique_ptr<URelativeDateTimeFormatter, void (*)(URelativeDateTimeFormatter*)>(
            made, [](URelativeDateTimeFormatter* p) {
                if (p)
                    ureldatefmt_close(p);
            });
    }();
    return f.get();
}

// The largest unit that fits the age, and the whole count of it.
std::pair<double, URelativeDateTimeUnit> unitFor(double seconds)
{
    // Month and year are average Gregorian lengths, and counts are rounded down. So 30 days are
    // still 4 weeks, 31 days are 1 month, and 365 days are 11 months because the year is slightly
    // longer.
    constexpr double minute = 60, hour = 3600, day = 86400, week = 7 * day, month = 30.436875 * day,
                     year = 365.2425 * day;
    if (seconds < minute)
        return {std::floor(seconds), UDAT_REL_UNIT_SECOND};
    if (seconds < hour)
        return {std::floor(seconds / minute), UDAT_REL_UNIT_MINUTE};
    if (seconds < day)
        return {std::floor(seconds / hour), UDAT_REL_UNIT_HOUR};
    if (seconds < week)
        return {std::floor(seconds / day), UDAT_REL_UNIT_DAY};
    if (seconds < month)
        return {std::floor(seconds / week), UDAT_REL_UNIT_WEEK};
    if (seconds < year)
        return {std::floor(seconds / month), UDAT_REL_UNIT_MONTH};
    return {std::floor(seconds / year), UDAT_REL_UNIT_YEAR};
}

} // namespace

namespace RelativeTime {

QString string(const QDateTime& date)
{
    return string(date, Clock::shared().wallNow());
}

QString string(const QDateTime& date, const QDateTime& now)
{
    const double age = static_cast<double>(date.msecsTo(now)) / 1000.0;
    // A future date gives a negative age and ends here, as does an invalid one, for which msecsTo
    // returns 0.
    if (!(age >= 45))
        return QStringLiteral("now");
    URelativeDateTimeFormatter* f = formatter();
    if (!f)
        return QStringLiteral("now");
    const auto [count, unit] = unitFor(age);
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    // A negative offset means the past. The numeric form writes "1 day ago" where the other would
    // say "yesterday", so there is a suffix to remove: 150 seconds become "2 min. ago", then "2
    // min.". Text too long for the buffer counts as a failure.
    const int32_t n = ureldatefmt_formatNumeric(f, -count, unit, buffer, 128, &status);
    if (U_FAILURE(status))
        return QStringLiteral("now");
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n);
    text.remove(QStringLiteral(" ago"), Qt::CaseSensitive);
    return text;
}

} // namespace RelativeTime
