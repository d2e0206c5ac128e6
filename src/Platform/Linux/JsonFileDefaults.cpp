#include "Platform/Linux/JsonFileDefaults.h"

#include "Platform/JsonReader.h"
#include "Platform/LogCategories.h"
#include "Platform/SafeFile.h"
#include "Platform/XdgPaths.h"

#include <QDir>
#include <QFile>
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
    const SafeFile::Read read = SafeFile::readRegularFile(path_, kMaxFileSize);
    if (read.status == SafeFile::Read::Status::missing)
        return;
    if (!read.ok()) {
        keepAsideBeforeSave_ = true;
        qCWarning(lcSettings, "The preferences file %s is unreadable (%s): using the defaults; it is kept as %s "
                              "when a preference changes.",
                  qUtf8Printable(path_), qUtf8Printable(read.reason),
                  qUtf8Printable(SafeFile::unreadableCopyPath(path_)));
        return;
    }
    Decoded decoded = decodeText(read.bytes);
    values_ = std::move(decoded.values);
    if (!decoded.whole) {
        keepAsideBeforeSave_ = true;
        qCWarning(lcSettings, "The preferences file %s could not be read %s: it is kept as %s when a preference "
                              "changes.",
                  qUtf8Printable(path_), values_.isEmpty() ? "at all" : "whole",
                  qUtf8Printable(SafeFile::unreadableCopyPath(path_)));
    }
}

void JsonFileDefaults::save()
{
    const QString dir = QFileInfo(path_).absolutePath();
    XdgPaths::ensurePrivateDirectory(dir);
    if (keepAsideBeforeSave_) {
        QString error;
        if (SafeFile::keepUnreadableAside(path_, &error)) {
            keepAsideBeforeSave_ = false;
            qCInfo(lcSettings, "Kept the unreadable preferences file as %s.",
                   qUtf8Printable(SafeFile::unreadableCopyPath(path_)));
        } else {
            // Not replaced either: a save over it would lose what could not be read.
            if (!std::exchange(saveFailing_, true))
                qCWarning(lcSettings, "Could not keep the unreadable preferences file aside (%s); not saving.",
                          qUtf8Printable(error));
            return;
        }
    }
    QString error;
    if (!SafeFile::writeAtomically(path_, encode(values_), &error)) {
        if (!std::exchange(saveFailing_, true))
            qCWarning(lcSettings, "Could not save the preferences to %s: %s", qUtf8Printable(path_),
                      qUtf8Printable(error));
        return;
    }
    if (std::exchange(saveFailing_, false))
        qCInfo(lcSettings, "Saved the preferences to %s again.", qUtf8Printable(path_));
}
