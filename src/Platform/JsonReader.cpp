/*
 * Pulls values out of JSON text one at a time, moving a cursor over bytes that the caller must
 * keep alive. A caller asks peek for the kind at hand, reads or skips that value, and walks
 * containers with the enter and next calls; closers_ holds the bracket each open container awaits,
 * and first_ whether it is still before its first item. An error sets failed_, which peek reports
 * as invalid until rewind clears it. Reading and skipping share scanNumber and scanString, so both
 * apply the same syntax, and finish confirms that nothing is left over.
 */
#include "Platform/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives 0 to 15, or −1 for a byte that is no hex digit, which hex4 turns into a failed escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The lead byte carries the length and the top bits, and each following byte six more bits. U+20AC
// takes three bytes: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, which is E2 82 AC. Surrogates must be
// combined or refused before the call, as nothing here checks for them.
void appendUtf8(QByteArray& out, char32_t cp)
{
    if (cp < 0x80) {
        out.append(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.append(static_cast<char>(0xC0 | (cp >> 6)));
        out.append(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(static_cast<char>(0xE0 | (cp >> 12)));
        out.append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.append(static_cast<char>(0xF0 | (cp >> 18)));
        out.append(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(const unsigned char* p, const unsigned char* end)
{
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int n = 0;
        char32_t cp = 0;
        // The smallest code point that needs this length; a smaller result is an overlong form. C0
        // AF decodes to 0x2F, below 0x80, and is refused.
        char32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // The lead byte and its n followers need n + 1 bytes, so p[n] must still lie before the
        // end.
        if (end - p <= n)
            return false;
        for (int i = 1; i <= n; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += n + 1;
    }
    return true;
}

// What a run of string bytes holds, eight bytes at a time: an escape or a control character (the
// string needs the slow path), or bytes with the high bit (it needs a UTF-8 check).
struct RunTraits {
    bool special = false;
    bool nonAscii = false;
};

RunTraits traitsOf(const unsigned char* u, qsizetype n)
{
    constexpr quint64 ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    qsizetype i = 0;
    quint64 high = 0, flags = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 x;
        // Copied rather than read through a cast pointer, because u + i need not be aligned for a
        // quint64.
        std::memcpy(&x, u + i, 8);
        const quint64 backslash = x ^ (ones * '\\');
        high |= x;
        // XOR has turned each backslash into a zero byte. Subtracting 1 from a zero byte sets its
        // high bit, and the mask with the complement drops bytes whose high bit was set before;
        // subtracting 0x20 finds bytes below a space in the same way. A borrow may also mark the
        // byte next to a real hit, which does not matter because just the presence of a hit is
        // reported.
        flags |= ((backslash - ones) & ~backslash) | ((x - ones * 0x20) & ~x);
    }
    RunTraits t{(flags & highs) != 0, (high & highs) != 0};
    // The last n % 8 bytes go one by one, since another eight-byte load would run past the string.
    for (; i < n; ++i) {
        t.nonAscii |= u[i] >= 0x80;
        t.special |= (u[i] == '\\') | (u[i] < 0x20);
    }
    return t;
}

// The rest of a string with escapes, from `p` (after its plain start) to its closing quote, appended to
// `text` unescaped; `p` ends on the closing quote.
bool unescapeRest(const char*& p, const char* end, QByteArray& text)
{
    while (true) {
        if (p >= end)
            return false;
        const char c = *p;
        if (c == '"')
            break;
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
        if (c != '\\') {
            // Copies the plain stretch up to the next quote, backslash or control character in one
            // append. Its UTF-8 is not looked at here; scanString checks the finished text.
            const char* run = p;
            while (p < end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20)
                ++p;
            text.append(run, p - run);
            continue;
        }
        if (++p >= end)
            return false;
        switch (*p++) {
        case '"': text.append('"'); break;
        case '\\': text.append('\\'); break;
        case '/': text.append('/'); break;
        case 'b': text.append('\b'); break;
        case 'f': text.append('\f'); break;
        case 'n': text.append('\n'); break;
        case 'r': text.append('\r'); break;
        case 't': text.append('\t'); break;
        case 'u': {
            auto hex4 = [&](char32_t* v) {
                if (end - p < 4)
                    return false;
                *v = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = hexValue(p[i]);
                    if (h < 0)
                        return false;
                    *v = (*v << 4) | static_cast<char32_t>(h);
                }
                p += 4;
                return true;
            };
            char32_t cp = 0;
            if (!hex4(&cp))
                return false;
            // A low surrogate with no high one before it stands for no character.
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                return false;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                char32_t low = 0;
                if (end - p < 2 || p[0] != '\\' || p[1] != 'u')
                    return false;
                p += 2;
                if (!hex4(&low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(text, cp);
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

} // namespace

JsonReader::JsonReader(QByteArrayView text)
    : begin_(text.data()), pos_(text.data()), end_(text.data() + text.size())
{
    // A leading UTF-8 byte order mark is not JSON whitespace, so peek would call it invalid if it
    // stayed.
    if (end_ - pos_ >= 3 && std::memcmp(pos_, "\xEF\xBB\xBF", 3) == 0)
        pos_ += 3;
}

// Returns false so that callers can write "return fail()" and mark the reader in the same step.
bool JsonReader::fail()
{
    failed_ = true;
    return false;
}

// Undoes a failed or trial read by moving back and dropping the containers opened since the mark.
// Those open at the mark must not have been closed meanwhile, and their first_ entries keep their
// present state, so a mark belongs where a value is about to be read, not before the call that
// steps to a first item.
void JsonReader::rewind(const Mark& mark)
{
    pos_ = mark.pos;
    closers_.resize(mark.depth);
    first_.resize(mark.depth);
    failed_ = false;
    failedOnDepth_ = false;
}

void JsonReader::skipSpace()
{
    while (pos_ < end_ && isSpace(*pos_))
        ++pos_;
}

// Judges by the first byte alone, so "tru" still counts as a boolean until readBool compares the
// whole word. It consumes only whitespace, which leaves pos_ on the value's first byte, where the
// read and scan functions expect it.
JsonReader::Type JsonReader::peek()
{
    if (failed_)
        return Type::invalid;
    skipSpace();
    if (pos_ >= end_)
        return Type::invalid;
    switch (*pos_) {
    case 'n':
        return Type::null;
    case 't':
    case 'f':
        return Type::boolean;
    case '"':
        return Type::string;
    case '[':
        return Type::array;
    case '{':
        return Type::object;
    default:
        return (*pos_ == '-' || isDigit(*pos_)) ? Type::number : Type::invalid;
    }
}

bool JsonReader::enterArray()
{
    if (peek() != Type::array)
        return fail();
    // Bounds the containers open at once, and with them the recursion of readVariantAt. The extra
    // flag tells this failure from a syntax error.
    if (closers_.size() >= static_cast<size_t>(kMaxDepth)) {
        failedOnDepth_ = true;
        return fail();
    }
    ++pos_;
    closers_.push_back(']');
    first_.push_back(1);
    return true;
}

bool JsonReader::enterObject()
{
    if (peek() != Type::object)
        return fail();
    if (closers_.size() >= static_cast<size_t>(kMaxDepth)) {
        failedOnDepth_ = true;
        return fail();
    }
    ++pos_;
    closers_.push_back('}');
    first_.push_back(1);
    return true;
}

// Steps to the next element and returns true with the cursor before it; the caller must then read
// or skip that value before calling again. False means either the end of the array, which also
// closes it, or a failure, so failed_ has to be checked after the loop.
bool JsonReader::nextElement()
{
    if (failed_ || closers_.empty() || closers_.back() != ']')
        return fail();
    skipSpace();
    if (pos_ < end_ && *pos_ == ']') {
        ++pos_;
        closers_.pop_back();
        first_.pop_back();
        return false;
    }
    if (!first_.back()) {
        if (pos_ >= end_ || *pos_ != ',')
            return fail();
        ++pos_;
    }
    // After a comma a value is due: in "[1,]" this returns true, and the read that follows meets
    // the bracket and fails.
    first_.back() = 0;
    return true;
}

bool JsonReader::nextMember(QByteArray* key)
{
    if (failed_ || closers_.empty() || closers_.back() != '}')
        return fail();
    skipSpace();
    if (pos_ < end_ && *pos_ == '}' && first_.back()) {
        ++pos_;
        closers_.pop_back();
        first_.pop_back();
        return false;
    }
    if (!first_.back()) {
        // Looked for before the comma is taken, so a brace after a comma, as in {"a":1,}, falls
        // through to the quote test and fails.
        if (pos_ < end_ && *pos_ == '}') {
            ++pos_;
            closers_.pop_back();
            first_.pop_back();
            return false;
        }
        if (pos_ >= end_ || *pos_ != ',')
            return fail();
        ++pos_;
        skipSpace();
    }
    first_.back() = 0;
    if (pos_ >= end_ || *pos_ != '"')
        return fail();
    QByteArrayView view;
    QByteArray storage;
    if (!scanString(&view, &storage))
        return false;
    // The view may point into the local storage when the key has escapes, so the bytes are copied
    // out before it goes.
    if (key)
        *key = view.toByteArray();
    return expectAfterKey();
}

bool JsonReader::expectAfterKey()
{
    skipSpace();
    if (pos_ >= end_ || *pos_ != ':')
        return fail();
    ++pos_;
    return true;
}

bool JsonReader::literal(const char* word)
{
    const size_t n = std::strlen(word);
    // What follows the word is not examined: in "nullx" the x is left over, and the next
    // structural step or finish refuses it.
    if (static_cast<size_t>(end_ - pos_) < n || std::memcmp(pos_, word, n) != 0)
        return fail();
    pos_ += n;
    return true;
}

bool JsonReader::readNull()
{
    // Another kind of value gives false without setting failed_, so the caller can still read it;
    // a misspelt null does fail.
    return peek() == Type::null && literal("null");
}

bool JsonReader::readBool(bool* out)
{
    if (peek() != Type::boolean)
        return fail();
    const bool value = *pos_ == 't';
    if (!literal(value ? "true" : "false"))
        return false;
    if (out)
        *out = value;
    return true;
}

bool JsonReader::scanNumber(Number* out)
{
    const char* start = pos_;
    const char* p = pos_;
    if (p < end_ && *p == '-')
        ++p;
    if (p >= end_ || !isDigit(*p))
        return fail();
    const char* intStart = p;
    // A leading zero stands alone: "012" ends after the 0, and the digits left over make the next
    // step fail.
    if (*p == '0')
        ++p;
    else
        while (p < end_ && isDigit(*p))
            ++p;
    const char* intEnd = p;
    bool whole = true;
    if (p < end_ && *p == '.') {
        whole = false;
        ++p;
        if (p >= end_ || !isDigit(*p))
            return fail();
        while (p < end_ && isDigit(*p))
            ++p;
    }
    long long exponent = 0;
    if (p < end_ && (*p == 'e' || *p == 'E')) {
        whole = false;
        ++p;
        bool negative = false;
        if (p < end_ && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        if (p >= end_ || !isDigit(*p))
            return fail();
        while (p < end_ && isDigit(*p)) {
            // Stops growing once it has six digits, so a long exponent cannot overflow, yet stays
            // far beyond the range of a double. The remaining digits are still consumed.
            if (exponent < 100000)
                exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        if (negative)
            exponent = -exponent;
    }
    pos_ = p;
    // With no output wanted, as in skipValue, checking the syntax and moving on is enough.
    if (!out)
        return true;

    out->integer.reset();
    if (whole) {
        qint64 v = 0;
        const auto r = std::from_chars(start, p, v);
        // Stays unset when the number does not fit 64 bits: 9223372036854775808 comes back just as
        // a real. "1.0" and "1e3" leave it unset as well, because they are not written as whole
        // numbers.
        if (r.ec == std::errc() && r.ptr == p)
            out->integer = v;
    }
    double d = 0;
    const auto r = std::from_chars(start, p, d);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero; the sign stays.
        const char* firstNonZero = intStart;
        while (firstNonZero < intEnd && *firstNonZero == '0')
            ++firstNonZero;
        // from_chars reports both directions with the same code, so the magnitude is estimated
        // from the integer digits plus the exponent: 1e400 gives 1 + 400 > 0 and infinity, 1e-400
        // gives 1 − 400 < 0 and zero.
        const bool large = firstNonZero < intEnd ? (intEnd - firstNonZero) + exponent > 0 : exponent > 0;
        d = large ? std::numeric_limits<double>::infinity() : 0.0;
        if (*start == '-')
            d = -d;
    } else if (r.ec != std::errc()) {
        return fail();
    }
    out->real = d;
    return true;
}

bool JsonReader::readNumber(Number* out)
{
    if (peek() != Type::number)
        return fail();
    return scanNumber(out);
}

bool JsonReader::scanString(QByteArrayView* out, QByteArray* storage)
{
    // pos_ is on the opening quote.
    const char* start = ++pos_;
    const char* p = start;
    // The fast path: up to the next quote (memchr is fast on long strings such as image data), with no
    // escape or control character before it, and most often nothing but ASCII.
    const char* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end_ - p)));
    // Both flags start set, so that without a quote the careful scan below runs instead of using a
    // null pointer.
    RunTraits traits{true, true};
    if (quote)
        traits = traitsOf(reinterpret_cast<const unsigned char*>(p), quote - p);
    if (!traits.special) {
        p = quote;
    } else {
        while (p < end_ && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20)
            ++p;
    }
    if (p >= end_ || static_cast<unsigned char>(*p) < 0x20)
        return fail();
    if (*p == '"') {
        if (traits.nonAscii
            && !isValidUtf8(reinterpret_cast<const unsigned char*>(start), reinterpret_cast<const unsigned char*>(p)))
            return fail();
        // Without escapes the view points straight into the input and nothing is copied, so it
        // lives as long as the caller's text, and storage stays untouched.
        if (out)
            *out = QByteArrayView(start, p - start);
        pos_ = p + 1;
        return true;
    }

    QByteArray local;
    QByteArray& text = storage ? *storage : local;
    text = QByteArray(start, p - start);
    if (!unescapeRest(p, end_, text))
        return fail();
    // The whole text is checked once it is complete, because the plain start and the later runs
    // were copied unchecked.
    if (!isValidUtf8(reinterpret_cast<const unsigned char*>(text.constData()),
                     reinterpret_cast<const unsigned char*>(text.constData() + text.size())))
        return fail();
    pos_ = p + 1;
    if (out) {
        if (!storage) // the view would dangle
            return fail();
        *out = QByteArrayView(*storage);
    }
    return true;
}

bool JsonReader::readStringBytes(QByteArrayView* out, QByteArray* storage)
{
    if (peek() != Type::string)
        return fail();
    return scanString(out, storage);
}

bool JsonReader::readString(QString* out)
{
    QByteArrayView view;
    QByteArray storage;
    if (!readStringBytes(&view, &storage))
        return false;
    if (out)
        *out = QString::fromUtf8(view); // already checked to be valid
    return true;
}

// Passes over one value of any kind with full syntax checks. It leaves closers_ and first_ alone,
// so kMaxDepth does not apply and the caller's own containers stay as they were.
bool JsonReader::skipValue()
{
    // Containers are tracked on a heap stack of their closers, so any depth is skipped in constant
    // stack space.
    std::vector<char> open;
    while (true) {
        switch (peek()) {
        case Type::array:
        case Type::object: {
            const char closer = *pos_ == '[' ? ']' : '}';
            ++pos_;
            skipSpace();
            if (pos_ < end_ && *pos_ == closer) {
                ++pos_;
                // Leaves the switch: an empty container is already a finished value, handled below
                // like a scalar.
                break;
            }
            open.push_back(closer);
            if (closer == '}') {
                if (pos_ >= end_ || *pos_ != '"' || !scanString(nullptr, nullptr) || !expectAfterKey())
                    return fail();
            }
            continue; // a value follows
        }
        case Type::string:
            if (!scanString(nullptr, nullptr))
                return false;
            break;
        case Type::number:
            if (!scanNumber(nullptr))
                return false;
            break;
        case Type::boolean:
            if (!readBool(nullptr))
                return false;
            break;
        case Type::null:
            if (!literal("null"))
                return false;
            break;
        case Type::invalid:
            return fail();
        }
        // A value ended: close what ends here, or go on to the next element or member.
        while (true) {
            if (open.empty())
                return true;
            skipSpace();
            if (pos_ >= end_)
                return fail();
            // One value can end several containers: after the 1 in [[1]] this branch runs twice,
            // then the empty stack ends the skip.
            if (*pos_ == open.back()) {
                ++pos_;
                open.pop_back();
                continue;
            }
            if (*pos_ != ',')
                return fail();
            ++pos_;
            if (open.back() == '}') {
                skipSpace();
                if (pos_ >= end_ || *pos_ != '"' || !scanString(nullptr, nullptr) || !expectAfterKey())
                    return fail();
            }
            // Back to the outer loop for the value after the comma. A closing bracket there is
            // invalid to peek, so "[1,]" fails here too.
            break;
        }
    }
}

QVariant JsonReader::readVariant()
{
    return readVariantAt();
}

QVariant JsonReader::readVariantAt()
{
    switch (peek()) {
    case Type::null:
        readNull();
        return {};
    case Type::boolean: {
        bool b = false;
        return readBool(&b) ? QVariant(b) : QVariant();
    }
    case Type::number: {
        Number n;
        if (!scanNumber(&n))
            return {};
        // Whole numbers stay qlonglong and others become double, so 5 and 5.0 keep different
        // kinds.
        if (n.integer)
            return QVariant::fromValue<qlonglong>(*n.integer);
        return n.real;
    }
    case Type::string: {
        QString s;
        return readString(&s) ? QVariant(s) : QVariant();
    }
    case Type::array: {
        if (!enterArray())
            return {};
        QVariantList list;
        while (nextElement()) {
            QVariant v = readVariantAt();
            // An invalid QVariant is also what a null element gives, so failed_ has to tell the
            // two apart.
            if (failed_)
                return {};
            list.append(std::move(v));
        }
        return failed_ ? QVariant() : QVariant(list);
    }
    case Type::object: {
        if (!enterObject())
            return {};
        QVariantMap map;
        QByteArray key;
        while (nextMember(&key)) {
            QVariant v = readVariantAt();
            if (failed_)
                return {};
            // A repeated key replaces the earlier value, so the last one wins.
            map.insert(QString::fromUtf8(key), std::move(v));
        }
        return failed_ ? QVariant() : QVariant(map);
    }
    case Type::invalid:
        break;
    }
    fail();
    return {};
}

// To be called after the top-level value: a container still open, or anything but whitespace
// behind the value, fails the whole text.
bool JsonReader::finish()
{
    if (failed_ || !closers_.empty())
        return fail();
    skipSpace();
    return pos_ == end_ || fail();
}
