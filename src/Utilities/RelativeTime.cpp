/*
 * Turns the age of a date into a short phrase by way of ICU. The one-argument string() takes the
 * current time from the shared clock and hands over to the longer one, which works out the age,
 * asks unitFor() for a count and a unit, and has a formatter from formatter() spell them out.
 * Formatters stay in a cache that owns them. When ICU reports an error, the text falls back to
 * "now".
 */
#include "Utilities/RelativeTime.h"

#include "Platform/Clock.h"

#include <QHash>
#include <QLocale>

#include <unicode/ureldatefmt.h>

#include <cmath>
#include <memory>

namespace {

URelativeDateTimeFormatter* formatter(const char* locale)
{
    // One formatter per locale, made on first use and reused (main thread only).
    static QHash<QByteArray, std::shared_ptr<URelativeDateTimeFormatter>> cache;
    // Without a locale the key is read from the default QLocale on each call, so a changed default
    // gets its own entry.
    const QByteArray key = locale ? QByteArray(locale) : QLocale().name().toLatin1();
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return it->get();
    UErrorCode status = U_ZERO_ERROR;
    URelativeDateTimeFormatter* f =
        ureldatefmt_open(key.constData(), nullptr, UDAT_STYLE_SHORT, UDISPCTX_CAPITALIZATION_NONE, &status);
    if (U_FAILURE(status)) {
        if (f)
            ureldatefmt_close(f);
        f = nullptr;
    }
    // A failed open is cached as null too, so it is not tried again for that locale. shared_ptr
    // calls a custom deleter even for null, hence the check.
    cache.insert(key, std::shared_ptr<URelativeDateTimeFormatter>(f, [](URelativeDateTimeFormatter* p) {
                     if (p)
                         ureldatefmt_close(p);
                 }));
    return f;
}

// The largest unit that fits the age, and the whole count of it.
std::pair<double, URelativeDateTimeUnit> unitFor(double seconds)
{
    // A month is a twelfth of a year, so a count of months stays at 11 or below: 365 days is still
    // under a year and gives 11.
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

QString string(const QDateTime& date, const QDateTime& now, const char* locale)
{
    const double age = static_cast<double>(date.msecsTo(now)) / 1000.0;
    // ICU is not reached for negative ages, so future dates never get a phrase of their own.
    if (!(age >= 45))
        return QStringLiteral("now");
    URelativeDateTimeFormatter* f = formatter(locale);
    if (!f)
        return QStringLiteral("now");
    const auto [count, unit] = unitFor(age);
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    // The count is negated because ICU reads negative offsets as past: 150 seconds gives 2
    // minutes, passed as -2. A phrase too long for the buffer counts as a failure.
    const int32_t n = ureldatefmt_formatNumeric(f, -count, unit, buffer, 128, &status);
    if (U_FAILURE(status))
        return QStringLiteral("now");
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n);
    text.remove(QStringLiteral(" ago"), Qt::CaseSensitive);
    return text;
}

} // namespace RelativeTime
