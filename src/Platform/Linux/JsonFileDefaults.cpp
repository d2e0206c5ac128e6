#include "Platform/Linux/JsonFileDefaults.h"

#include "Platform/XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

json toJson(const QVariant& v)
{
    switch (Defaults::kindOf(v)) {
    case Defaults::Kind::Boolean:
        return v.toBool();
    case Defaults::Kind::Integer:
        return static_cast<std::int64_t>(v.toLongLong());
    case Defaults::Kind::Real:
        return v.toDouble();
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

QVariant fromJson(const json& j)
{
    switch (j.type()) {
    case json::value_t::boolean:
        return j.get<bool>();
    case json::value_t::number_integer:
        return QVariant::fromValue<qlonglong>(j.get<std::int64_t>());
    case json::value_t::number_unsigned: {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qlonglong>::max()))
            return static_cast<double>(u);
        return QVariant::fromValue<qlonglong>(static_cast<qlonglong>(u));
    }
    case json::value_t::number_float:
        return j.get<double>();
    case json::value_t::string:
        return QString::fromStdString(j.get<std::string>());
    case json::value_t::array: {
        QVariantList list;
        for (const auto& e : j)
            list.append(fromJson(e));
        return list;
    }
    case json::value_t::object: {
        if (j.size() == 1 && j.contains("$data") && j["$data"].is_string())
            return QByteArray::fromBase64(QByteArray::fromStdString(j["$data"].get<std::string>()));
        QVariantMap m;
        for (auto it = j.begin(); it != j.end(); ++it)
            m.insert(QString::fromStdString(it.key()), fromJson(it.value()));
        return m;
    }
    default:
        return {};
    }
}

} // namespace

JsonFileDefaults::JsonFileDefaults(QString path) : path_(std::move(path))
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

QMap<QString, QVariant> JsonFileDefaults::decode(const QByteArray& text)
{
    QMap<QString, QVariant> out;
    const json j = json::parse(text.toStdString(), nullptr, false);
    if (!j.is_object())
        return out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        QVariant v = fromJson(it.value());
        if (v.isValid())
            out.insert(QString::fromStdString(it.key()), v);
    }
    return out;
}

void JsonFileDefaults::load()
{
    QFile f(path_);
    if (f.open(QIODevice::ReadOnly))
        values_ = decode(f.readAll());
}

void JsonFileDefaults::save() const
{
    const QString dir = QFileInfo(path_).absolutePath();
    XdgPaths::ensurePrivateDirectory(dir);
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(encode(values_));
    f.commit();
}
