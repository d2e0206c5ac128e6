/*
 * Builds JSON text by appending to one buffer. Values, keys and opening brackets first go through
 * separate(), which decides from the innermost entry of open_ and from afterKey_ whether a comma
 * or a line break is due. Opening a container pushes an entry and close() pops it, so the depth of
 * that stack also sets the indentation. An error does not stop the writing: it clears ok_, which
 * nothing sets again, so one check of ok() after the last close is enough.
 */
#include "Platform/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>

void JsonWriter::newLine(size_t depth)
{
    out_.append('\n');
    out_.append(QByteArray(static_cast<qsizetype>(depth) * indent_, ' '));
}

void JsonWriter::separate()
{
    // A value right after its key takes neither comma nor line break, and the flag is used up
    // here. Otherwise the container's own flag brings the comma from the second entry on: 1 and 2
    // in a compact array append "1", then ",2".
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!open_.empty()) {
        if (open_.back())
            out_.append(',');
        open_.back() = true;
        if (indent_ > 0)
            newLine(open_.size());
    }
}

void JsonWriter::close(char closer)
{
    if (open_.empty()) {
        ok_ = false;
    } else {
        // The closer goes one level further out than the entries, in line with the start of the
        // container. One that got no entry skips the line break.
        if (indent_ > 0 && open_.back())
            newLine(open_.size() - 1);
        open_.pop_back();
    }
    out_.append(closer);
}

JsonWriter& JsonWriter::beginArray()
{
    separate();
    out_.append('[');
    open_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endArray()
{
    close(']');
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
    // A key still waiting for its value would leave text such as {"a":}, which no reader accepts.
    if (afterKey_)
        ok_ = false;
    close('}');
    return *this;
}

JsonWriter& JsonWriter::key(QStringView name)
{
    separate();
    appendString(name);
    out_.append(indent_ > 0 ? ": " : ":");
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
    if (realsKeepAPoint_) {
        appendReal(number);
        return *this;
    }
    // The shortest form of a double takes at most 24 characters, so the buffer always suffices.
    // to_chars writes no terminator, hence the length taken from the returned pointer.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out_.append(buffer, result.ptr - buffer);
    return *this;
}

void JsonWriter::appendReal(double number)
{
    // signbit also catches negative zero, which a comparison with 0 would miss; it comes out as
    // "-0.0".
    if (std::signbit(number))
        out_.append('-');
    number = std::fabs(number);
    if (number == 0) {
        out_.append("0.0");
        return;
    }
    // The shortest digits that read back as the same double, and the power of ten of the first one.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
    const char* e = std::find(buffer, result.ptr, 'e');
    QByteArray digits(buffer, 1);
    // Leaves out the point: "1.25e+02" gives the digits "125". A single digit, as in "6e+01", has
    // no point to skip.
    if (e - buffer > 2)
        digits.append(buffer + 2, e - buffer - 2);
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so a plus is stepped over.
    std::from_chars(e + 1 + (e[1] == '+'), result.ptr, exponent);
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1; // where the point goes, counted from the first digit
    // Plain notation from 0.0001 up to below 1e15, scientific beyond: the form these files have always had.
    if (k <= n && n <= 15) {
        // 60 has the digit "6" and n = 2, so one zero is added: "60.0".
        out_.append(digits).append(QByteArray(n - k, '0')).append(".0");
    } else if (0 < n && n <= 15) {
        // 12.5 has the digits "125" and n = 2: "12", the point, "5".
        out_.append(digits.left(n)).append('.').append(digits.mid(n));
    } else if (-4 < n && n <= 0) {
        // 0.00012 has the digits "12" and n = -3: "0.", three zeros, "12".
        out_.append("0.").append(QByteArray(-n, '0')).append(digits);
    } else {
        out_.append(digits.left(1));
        if (k > 1)
            out_.append('.').append(digits.mid(1));
        const int shown = n - 1;
        out_.append(shown < 0 ? "e-" : "e+");
        const QByteArray magnitude = QByteArray::number(std::abs(shown));
        // Exponents have at least two digits: 0.00001 has n = -4, shown is -5, and the text is
        // "1e-05".
        if (magnitude.size() < 2)
            out_.append('0');
        out_.append(magnitude);
    }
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
    // The unsigned type matters: bytes of multi-byte UTF-8 characters are 0x80 and above, and as
    // negative chars they would fall below 0x20 and be escaped.
    const auto plain = [this](unsigned char c) {
        return c >= 0x20 && c != '"' && c != '\\' && (c != '/' || !escapeSlashes_);
    };
    const char* const end = utf8.constData() + utf8.size();
    for (const char* p = utf8.constData(); p < end;) {
        // The characters that need no escape go in one piece: a long value (a list stored as text,
        // bytes as base64) is mostly such a run.
        const char* run = p;
        while (run < end && plain(static_cast<unsigned char>(*run)))
            ++run;
        if (run > p) {
            out_.append(p, run - p);
            p = run;
            continue;
        }
        const auto c = static_cast<unsigned char>(*p++);
        switch (c) {
        case '"': out_.append("\\\""); break;
        case '\\': out_.append("\\\\"); break;
        case '/': out_.append("\\/"); break;
        case '\n': out_.append("\\n"); break;
        case '\r': out_.append("\\r"); break;
        case '\t': out_.append("\\t"); break;
        case '\b': out_.append("\\b"); break;
        case '\f': out_.append("\\f"); break;
        default: {
            static constexpr char kHex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out_.append(escaped, sizeof escaped);
        }
        }
    }
    out_.append('"');
}
