#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The description of an ICC profile ("Display P3", "sRGB IEC61966-2.1"), through lcms2; none when the
// bytes are not a profile or it carries no description.
namespace IccProfile {

inline constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;

std::optional<QString> description(QByteArrayView profile);

} // namespace IccProfile
