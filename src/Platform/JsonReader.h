#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// A pull reader of strict JSON (RFC 8259) over bytes held in memory, for the files the program reads
// back: nothing recurses deeper than kMaxDepth (values nested deeper read as unreadable), skipping a value
// does not recurse at all, and nothing is kept of the text. A leading UTF-8 byte order mark is skipped.
// Strings must be valid UTF-8 without lone surrogates. Any error is sticky: failed() stays true and every
// later call returns false or nothing.
//
//     JsonReader r(bytes);
//     if (r.enterArray())
//         while (r.nextElement()) { ... read one value ... }
//     bool ok = r.finish();
class JsonReader {
public:
    static constexpr int kMaxDepth = 64;

    enum class Type { invalid, null, boolean, number, string, array, object };

    struct Number {
        double real = 0;                 // a number outside the double range reads as ±infinity
        std::optional<qint64> integer;   // set for a number without fraction or exponent that fits
    };

    // `text` is read in place: it must outlive the reader.
    explicit JsonReader(QByteArrayView text);

    // The type of the next value, from its first character; nothing is consumed.
    Type peek();

    // Containers. enterArray/enterObject fail past kMaxDepth. nextElement/nextMember return true when
    // one more element or member follows (its value is then read or skipped by the caller), false at
    // the end of the container (which is then left) or on an error.
    bool enterArray();
    bool nextElement();
    bool enterObject();
    bool nextMember(QByteArray* key); // the key as UTF-8

    // Scalars.
    bool readNull();
    bool readBool(bool* out);
    bool readNumber(Number* out);
    bool readString(QString* out);
    // The string's bytes as UTF-8: `out` views the text itself when the string has no escapes (the
    // fast path for large payloads), else it views `storage`, which then holds the unescaped bytes.
    bool readStringBytes(QByteArrayView* out, QByteArray* storage);
    // Skips one value of any depth without recursing; the syntax is still checked.
    bool skipValue();

    // A value as a QVariant: booleans, whole numbers (qlonglong; doubles when out of range), reals,
    // strings, lists and maps (null reads as an invalid QVariant). Invalid on failure.
    QVariant readVariant();

    // True when the reader has not failed and nothing but white space follows.
    bool finish();

    bool failed() const { return failed_; }
    // True when the last failure was a value nested deeper than kMaxDepth.
    bool failedOnDepth() const { return failedOnDepth_; }
    // A place to come back to, failure and all: after a value that was too deep, the caller can rewind
    // to before it and skip it.
    struct Mark {
        const char* pos;
        size_t depth;
    };
    Mark mark() const { return {pos_, closers_.size()}; }
    void rewind(const Mark& mark);

private:
    bool fail();
    void skipSpace();
    bool literal(const char* word);
    bool scanString(QByteArrayView* out, QByteArray* storage);
    bool scanNumber(Number* out);
    bool expectAfterKey();
    QVariant readVariantAt();

    const char* begin_;
    const char* pos_;
    const char* end_;
    bool failed_ = false;
    bool failedOnDepth_ = false;
    // One flag per open container: no element read yet.
    std::vector<char> first_;
    std::vector<char> closers_;
};
