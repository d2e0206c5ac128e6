/*
 * Reads the display name out of an ICC profile held in memory, with none for a profile that is
 * empty, too large, unreadable or unnamed.
 */
#include "Media/IccProfile.h"

#include <lcms2.h>

#include <memory>
#include <mutex>

namespace {

// lcms2 reports damaged profiles through a process-wide handler; they are simply unreadable here.
void quietErrors(cmsContext, cmsUInt32Number, const char*) {}

} // namespace

namespace IccProfile {

std::optional<QString> description(QByteArrayView profile)
{
    if (profile.isEmpty() || profile.size() > kMaxBytes)
        return std::nullopt;
    // The handler is shared by the process, so one installation before the first open is enough,
    // even with several threads.
    static std::once_flag once;
    std::call_once(once, [] { cmsSetLogErrorHandler(quietErrors); });

    const std::unique_ptr<void, decltype(&cmsCloseProfile)> handle(
        cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())), cmsCloseProfile);
    if (!handle)
        return std::nullopt;
    // The first call only asks for the size, in bytes; with a 4-byte wchar_t, 84 bytes make 21
    // characters.
    const cmsUInt32Number needed = cmsGetProfileInfo(handle.get(), cmsInfoDescription, "en", "US", nullptr, 0);
    if (needed < sizeof(wchar_t) || needed > 64 * 1024)
        return std::nullopt;
    std::wstring text(needed / sizeof(wchar_t), L'\0');
    cmsGetProfileInfo(handle.get(), cmsInfoDescription, "en", "US", text.data(), needed);
    // c_str() ends the text at its first null, leaving the terminator and any padding out.
    const QString description = QString::fromWCharArray(text.c_str()).trimmed();
    if (description.isEmpty())
        return std::nullopt;
    return description;
}

} // namespace IccProfile
