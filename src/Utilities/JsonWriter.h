#pragma once

#include <QByteArray>
#include <QString>

#include <concepts>
#include <vector>

// Compact JSON text with object members in the order they are written, for list files whose member
// order is part of their form. Numbers are written in their shortest exact form, so a double read back
// is the same double. A number that JSON cannot hold (NaN, infinity) makes the text unusable: ok() then
// turns false and the caller stores nothing.
class JsonWriter {
public:
    // Writes "/" inside strings as "\/", as the list files of the shelf and the projects have it.
    JsonWriter& escapeSlashes(bool on = true)
    {
        escapeSlashes_ = on;
        return *this;
    }

    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& beginObject();
    JsonWriter& endObject();

    // The name of the next member, inside an object.
    JsonWriter& key(QStringView name);

    JsonWriter& value(QStringView text);
    JsonWriter& value(const char* text) { return value(QString::fromUtf8(text)); }
    JsonWriter& value(double number);
    JsonWriter& value(qint64 number);
    JsonWriter& value(int number) { return value(static_cast<qint64>(number)); }
    // Only a real bool: a string literal must not turn into `true` through its pointer.
    template <class B>
        requires std::same_as<B, bool>
    JsonWriter& value(B flag)
    {
        return boolean(flag);
    }
    JsonWriter& null();

    template <class T>
    JsonWriter& member(QStringView name, const T& v)
    {
        return key(name).value(v);
    }

    // False after a number JSON cannot hold, or when arrays and objects were not closed in order.
    bool ok() const { return ok_ && open_.empty(); }
    const QByteArray& text() const { return out_; }

private:
    JsonWriter& boolean(bool flag);
    void separate();
    void appendString(QStringView text);

    QByteArray out_;
    std::vector<bool> open_; // per open container: whether it holds a value yet
    bool afterKey_ = false;
    bool ok_ = true;
    bool escapeSlashes_ = false;
};
