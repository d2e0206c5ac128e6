#include "Modules/Assets/ShelfItem.h"

#include "Platform/TypeConformance.h"
#include "Utilities/JsonWriter.h"
#include "Utilities/StrictUuid.h"

#include <QFileInfo>

#include <nlohmann/json.hpp>

using nlohmann::json;

bool ShelfItem::isAudio() const
{
    if (QFileInfo(path).isDir())
        return false;
    return TypeConformance::conforms(path, TypeConformance::Kind::Audio, true);
}

std::optional<QList<ShelfItem>> ShelfItem::decodeList(const QByteArray& bytes)
{
    const json j = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (!j.is_array())
        return std::nullopt;
    QList<ShelfItem> items;
    items.reserve(static_cast<qsizetype>(j.size()));
    for (const json& e : j) {
        if (!e.is_object())
            return std::nullopt;
        const auto id = e.find("id");
        const auto path = e.find("path");
        const auto added = e.find("addedAt");
        if (id == e.end() || !id->is_string() || path == e.end() || !path->is_string() || added == e.end() ||
            !added->is_number())
            return std::nullopt;
        const auto uuid = StrictUuid::parse(QString::fromStdString(id->get_ref<const std::string&>()));
        if (!uuid)
            return std::nullopt;
        items.append(ShelfItem{*uuid, QString::fromStdString(path->get_ref<const std::string&>()),
                               added->get<double>()});
    }
    return items;
}

std::optional<QByteArray> ShelfItem::encodeList(const QList<ShelfItem>& items)
{
    JsonWriter out;
    out.escapeSlashes().beginArray();
    for (const ShelfItem& item : items)
        out.beginObject()
            .member(u"id", StrictUuid::canonical(item.id))
            .member(u"path", QStringView(item.path))
            .member(u"addedAt", item.addedAt)
            .endObject();
    out.endArray();
    if (!out.ok())
        return std::nullopt;
    return out.text();
}
