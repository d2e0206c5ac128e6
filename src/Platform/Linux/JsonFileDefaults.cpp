#include "Platform/Linux/JsonFileDefaults.h"

#include "Platform/JsonReader.h"
#include "Platform/LogCategories.h"
#include "Platform/XdgPaths.h"

#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using nlohmann::json;

namespace {

json toJson(const QVariant& v)
{
    switch (Defaults::kindOf(v)) {
    case Defaults::Kind::Boolean:
        return v.toBool();
    case Defaults::Kind::Integer:
        return static_cast<std::int64_t>(v.toLongLong());
    case Defaults::Kind::Real: {
        // JSON has no infinity (one read from a number too large for a double): the largest finite
        // number keeps the file readable and the setting as large.
        const double d = v.toDouble();
        return std::isfinite(d) ? d : std::copysign(std::numeric_limits<double>::max(), d);
    }
    case Defaults::Kind::String:
        return v.toString().toStdString();
    case Defaults::Kind::Bytes:
        return json{{"$data", v.toByteArray().toBase64().toStdString()}};
    case Defaults::Kind::Array: {
        json a = json::array();
        for (const QVariant& e : v.toList())
            a.push_back(toJson(e));
        return a;
    }
    case Defaults::Kind::Dictionary: {
        json o = json::object();
        const QVariantMap m = v.toMap();
        for (auto it = m.begin(); it != m.end(); ++it)
            o[it.key().toStdString()] = toJson(it.value());
        return o;
    }
    default:
        return nullptr;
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
    if (values_.remove(key) > 0 || QFileInfo::exists(path_))
        save();
}

QByteArray JsonFileDefaults::encode(const QMap<QString, QVariant>& values)
{
    json o = json::object();
    for (auto it = values.begin(); it != values.end(); ++it)
        o[it.key().toStdString()] = toJson(it.value());
    return QByteArray::fromStdString(o.dump(2));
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
