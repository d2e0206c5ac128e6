#pragma once

#include <QString>
#include <QVariant>

// The user's preferences: typed values by key. A value keeps its kind exactly: bool, qlonglong
// (whole numbers), double (real numbers, 60.0 included), QString, QByteArray (bytes), QVariantList
// (array) or QVariantMap (dictionary). An absent key reads as an invalid QVariant. Every write is
// durable at once.
class Defaults {
public:
    enum class Kind { Absent, Boolean, Integer, Real, String, Bytes, Array, Dictionary, Other };

    virtual ~Defaults() = default;

    virtual QVariant value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;

    bool contains(const QString& key) const { return value(key).isValid(); }
    static Kind kindOf(const QVariant& value);

    // The platform's own Boolean reading: absent → false; a Boolean as stored; a number ≠ 0 → true;
    // a string starting with Y, y, T, t or a digit 1–9 → true; anything else false.
    bool boolReading(const QString& key) const;

    static Defaults& shared();
};
