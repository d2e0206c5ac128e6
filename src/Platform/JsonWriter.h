#pragma once

#include <QByteArray>
#include <QString>

#include <concepts>
#include <vector>

// JSON text with object members in the order they are written, for files whose member order is part
// of their form. Compact unless indented. Numbers are written in their shortest exact form, so a double
// read back is the same double. A number that JSON cannot hold (NaN, infinity) makes the text unusable:
// ok() then turns false and the caller stores nothing.
class JsonWriter {
public:
    // One line per member and element, `spaces` a level, ": " after a key; empty containers stay "[]"
    // and "{}". The form of the preferences file.
    JsonWriter& indent(int spaces)
    {
        indent_ = spaces;
        return *this;
    }
    // A double always with a point or an exponent ("60.0", "1e+20", "1e-05"), so that it reads back as a
    // real and not a whole number: the form of the preferences file and the clipboard history. Without
    // it a double is written as short as it goes ("60", "1e+20").
    JsonWriter& realsKeepAPoint(bool on = true)
    {
        realsKeepAPoint_ = on;
        return *this;
    }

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
    void newLine(size_t depth);
    void close(char closer);
    void appendString(QStringView text);
    void appendReal(double number);

    QByteArray out_;
    std::vector<bool> open_; // per open container: whether it holds a value yet
    bool afterKey_ = false;
    bool ok_ = true;
    bool escapeSlashes_ = false;
    bool realsKeepAPoint_ = false;
    int indent_ = 0;
};
