/*
 * Keeps the preferences in a map in memory and mirrors it to one JSON file. The constructor loads
 * the file once; from then on reads are answered from the map, and save() encodes the whole map
 * again after a change. Encoding and decoding are matching walks through nested lists and maps,
 * with bytes wrapped in a marker object on the way out and unwrapped on the way in. Text that was
 * not read whole is reported to the file saver during loading, before a save can replace it.
 */
#include "Platform/Linux/JsonFileDefaults.h"

#include "Platform/JsonReader.h"
#include "Platform/LogCategories.h"
#include "Platform/XdgPaths.h"
#include "Platform/JsonWriter.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

void writeValue(JsonWriter& out, const QVariant& v);

// Members in the order of their UTF-8 bytes: the order the file has always had.
void writeObject(JsonWriter& out, const QVariantMap& map)
{
    // Holds pointers into map instead of copies of the values, so map must stay untouched until
    // the loop below ends.
    std::vector<std::pair<QByteArray, const QVariant*>> members;
    members.reserve(static_cast<size_t>(map.size()));
    for (auto it = map.begin(); it != map.end(); ++it)
        members.emplace_back(it.key().toUtf8(), &it.value());
    // QString's own order compares UTF-16 units and differs for some keys: U+1F600 starts with
    // D83D there and precedes U+FF01, but in UTF-8 its first byte F0 comes after EF.
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.beginObject();
    for (const auto& [key, value] : members) {
        out.key(QString::fromUtf8(key));
        writeValue(out, *value);
    }
    out.endObject();
}

void writeValue(JsonWriter& out, const QVariant& v)
{
    switch (Defaults::kindOf(v)) {
    case Defaults::Kind::Boolean:
        out.value(v.toBool());
        return;
    case Defaults::Kind::Integer:
        out.value(static_cast<qint64>(v.toLongLong()));
        return;
    case Defaults::Kind::Real: {
        // JSON has no infinity (one read from a number too large for a double): the largest finite
        // number keeps the file readable and the setting as large.
        const double d = v.toDouble();
        // A 1e999 in the file reads as infinity and goes back as about 1.8e308; copysign keeps a
        // negative one negative.
        out.value(std::isfinite(d) ? d : std::copysign(std::numeric_limits<double>::max(), d));
        return;
    }
    case Defaults::Kind::String:
        out.value(v.toString());
        return;
    case Defaults::Kind::Bytes:
        out.beginObject().member(u"$data", QString::fromLatin1(v.toByteArray().toBase64())).endObject();
        return;
    case Defaults::Kind::Array:
        out.beginArray();
        for (const QVariant& e : v.toList())
            writeValue(out, e);
        out.endArray();
        return;
    case Defaults::Kind::Dictionary:
        writeObject(out, v.toMap());
        return;
    // The key may already be written by now, so some value has to follow it.
    default:
        out.null();
        return;
    }
}

// Bytes are stored as {"$data": base64}: turn such maps back into bytes, at any depth.
QVariant restoreBytes(QVariant v)
{
    if (v.typeId() == QMetaType::QVariantList) {
        QVariantList list = v.toList();
        for (QVariant& e : list)
            e = restoreBytes(std::move(e));
        return list;
    }
    if (v.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = v.toMap();
        // Just a map with this one key and a string under it counts: {"$data": "aGk="} becomes the
        // two bytes "hi", while a second member beside it leaves a map.
        if (map.size() == 1 && map.contains(QStringLiteral("$data"))
            && map.first().typeId() == QMetaType::QString)
            return QByteArray::fromBase64(map.first().toString().toLatin1());
        for (QVariant& e : map)
            e = restoreBytes(std::move(e));
        return map;
    }
    return v;
}

} // namespace

// file_ is built from path_, so path_ has to stay declared before it.
JsonFileDefaults::JsonFileDefaults(QString path)
    : path_(std::move(path)), file_(path_, QStringLiteral("preferences file"), lcSettings())
{
    load();
}

QString JsonFileDefaults::defaultPath()
{
    return XdgPaths::configHome() + QStringLiteral("/Quillbay/defaults.json");
}

QVariant JsonFileDefaults::value(const QString& key) const
{
    return values_.value(key);
}

void JsonFileDefaults::setValue(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        remove(key);
        return;
    }
    values_.insert(key, value);
    save();
}

void JsonFileDefaults::remove(const QString& key)
{
    // A key that is not in the map still causes a save when the file exists, which also drops a
    // value that was in the file but could not be read. Without a file, removing an absent key
    // creates none.
    if (values_.remove(key) > 0 || QFileInfo::exists(path_))
        save();
}

QByteArray JsonFileDefaults::encode(const QMap<QString, QVariant>& values)
{
    JsonWriter out;
    out.indent(2).realsKeepAPoint();
    writeObject(out, QVariantMap(values));
    return out.text();
}

JsonFileDefaults::Decoded JsonFileDefaults::decodeText(const QByteArray& text)
{
    Decoded out;
    JsonReader reader(text);
    QByteArray key;
    if (reader.enterObject()) {
        while (reader.nextMember(&key)) {
            const JsonReader::Mark before = reader.mark();
            QVariant v = reader.readVariant();
            // With "a" and "c" readable and "b" too deep, the result holds "a" and "c" and whole
            // is false.
            if (reader.failed() && reader.failedOnDepth()) {
                // Too deep to be a preference: that value alone reads as absent.
                reader.rewind(before);
                reader.skipValue();
                out.whole = false;
                continue;
            }
            if (v.isValid())
                out.values.insert(QString::fromUtf8(key), restoreBytes(std::move(v)));
        }
    }
    // A failure here discards what was gathered so far: broken text gives no values at all, not
    // the first few.
    if (!reader.finish())
        return {{}, false};
    return out;
}

void JsonFileDefaults::load()
{
    const std::optional<QByteArray> bytes = file_.read(kMaxFileSize);
    if (!bytes)
        return;
    Decoded decoded = decodeText(*bytes);
    values_ = std::move(decoded.values);
    if (!decoded.whole)
        file_.markUnreadable(values_.isEmpty() ? QStringLiteral("not a preferences file")
                                               : QStringLiteral("some values could not be read"));
}

void JsonFileDefaults::save()
{
    file_.save(encode(values_));
}
