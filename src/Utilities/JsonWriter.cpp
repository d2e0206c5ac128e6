/*
 * Appends JSON text piece by piece to one buffer. Each key, value or opening bracket first passes
 * through separate(), which decides on the comma from a stack with one flag per open container.
 * Errors don't stop the writing: they set ok_ to false for good, so callers check ok() at the end.
 */
#include "Utilities/JsonWriter.h"

#include <charconv>
#include <cmath>

void JsonWriter::separate()
{
    // The comma, if needed, went before the key, so its value gets none. In [1,2] the 1 finds the
    // flag false and sets it; the 2 finds it true and adds the comma.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!open_.empty()) {
        if (open_.back())
            out_.append(',');
        open_.back() = true;
    }
}

JsonWriter& JsonWriter::beginArray()
{
    // Must run before the push, so that the comma is judged by the enclosing container.
    separate();
    out_.append('[');
    open_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endArray()
{
    if (open_.empty())
        ok_ = false;
    else
        open_.pop_back();
    out_.append(']');
    return *this;
}

JsonWriter& JsonWriter::beginObject()
{
    separate();
    out_.append('{');
    open_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endObject()
{
    // A key still waiting for its value is an error too.
    if (open_.empty() || afterKey_)
        ok_ = false;
    else
        open_.pop_back();
    out_.append('}');
    return *this;
}

JsonWriter& JsonWriter::key(QStringView name)
{
    separate();
    appendString(name);
    out_.append(':');
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(QStringView text)
{
    separate();
    appendString(text);
    return *this;
}

JsonWriter& JsonWriter::value(double number)
{
    separate();
    if (!std::isfinite(number)) {
        ok_ = false;
        out_.append("null");
        return *this;
    }
    // The shortest form of a double takes at most 24 characters, so 32 are enough.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out_.append(buffer, result.ptr - buffer);
    return *this;
}

JsonWriter& JsonWriter::value(qint64 number)
{
    separate();
    out_.append(QByteArray::number(number));
    return *this;
}

JsonWriter& JsonWriter::boolean(bool flag)
{
    separate();
    out_.append(flag ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::null()
{
    separate();
    out_.append("null");
    return *this;
}

void JsonWriter::appendString(QStringView text)
{
    // toUtf8 replaces unpaired surrogates, so the output is always valid UTF-8.
    const QByteArray utf8 = text.toUtf8();
    out_.reserve(out_.size() + utf8.size() + 2);
    out_.append('"');
    for (const char ch : utf8) {
        // With a signed char, bytes from 0x80 up would be negative and be taken for control
        // characters below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out_.append("\\\""); break;
        case '\\': out_.append("\\\\"); break;
        case '/':
            if (escapeSlashes_)
                out_.append('\\');
            out_.append('/');
            break;
        case '\n': out_.append("\\n"); break;
        case '\r': out_.append("\\r"); break;
        case '\t': out_.append("\\t"); break;
        case '\b': out_.append("\\b"); break;
        case '\f': out_.append("\\f"); break;
        default:
            if (c < 0x20) {
                static constexpr char kHex[] = "0123456789abcdef";
                const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                out_.append(escaped, sizeof escaped);
            } else {
                out_.append(ch);
            }
        }
    }
    out_.append('"');
}
