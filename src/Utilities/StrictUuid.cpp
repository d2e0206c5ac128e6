/*
 * Checks text against one fixed UUID shape before Qt parses it, and writes UUIDs back in that
 * shape. Both isCanonical() overloads share canonicalShape(), each passing a small accessor for
 * its own character type.
 */
#include "Utilities/StrictUuid.h"

namespace {

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// `at(i)` gives the i-th character as a UTF-16 code unit.
template <class At>
bool canonicalShape(qsizetype size, At at)
{
    // The length is tested first, so at() is never called out of range.
    if (size != 36)
        return false;
    for (qsizetype i = 0; i < 36; ++i) {
        const char16_t c = at(i);
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? c != u'-' : !isHexDigit(c))
            return false;
    }
    return true;
}

} // namespace

namespace StrictUuid {

bool isCanonical(std::string_view text)
{
    return canonicalShape(static_cast<qsizetype>(text.size()),
                          [&](qsizetype i) { return static_cast<char16_t>(static_cast<unsigned char>(text[i])); });
}

bool isCanonical(QStringView text)
{
    return canonicalShape(text.size(), [&](qsizetype i) { return text[i].unicode(); });
}

std::optional<QUuid> parse(QStringView text)
{
    // QUuid::fromString also takes other spellings, such as one with braces, so the shape is
    // checked beforehand.
    if (!isCanonical(text))
        return std::nullopt;
    return QUuid::fromString(text);
}

QString canonical(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace StrictUuid
