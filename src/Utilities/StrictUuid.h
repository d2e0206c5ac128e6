#pragma once

#include <QString>
#include <QUuid>

#include <optional>
#include <string_view>

// The one UUID form our list files use: 36 characters, hyphens at 8, 13, 18 and 23, hexadecimal digits
// in either case, no braces. Anything else is not a UUID, so a damaged list is noticed instead of read.
namespace StrictUuid {

bool isCanonical(std::string_view text);
bool isCanonical(QStringView text);
std::optional<QUuid> parse(QStringView text);

// The written form: upper case, no braces.
QString canonical(const QUuid& uuid);

} // namespace StrictUuid
