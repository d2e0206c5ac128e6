#include "Modules/Assets/ShelfItem.h"

#include "Platform/JsonReader.h"
#include "Platform/TypeConformance.h"
#include "Utilities/JsonWriter.h"
#include "Utilities/StrictUuid.h"



bool ShelfItem::isAudio(bool isFolder) const
{
    if (isFolder)
        return false;
    return TypeConformance::conforms(path, TypeConformance::Kind::Audio, true);
}

std::optional<QList<ShelfItem>> ShelfItem::decodeList(const QByteArray& bytes)
{
    // A strict reader with a nesting cap: a hostile file cannot recurse the program off its stack.
    JsonReader r(bytes);
    if (!r.enterArray())
        return std::nullopt;
    QList<ShelfItem> items;
    while (r.nextElement()) {
        if (!r.enterObject())
            return std::nullopt;
        std::optional<QUuid> id;
        std::optional<QString> path;
        std::optional<double> added;
        QByteArray key;
        while (r.nextMember(&key)) {
            if (key == "id") {
                QString text;
                if (!r.readString(&text) || !(id = StrictUuid::parse(text)))
                    return std::nullopt;
            } else if (key == "path") {
                QString text;
                if (!r.readString(&text))
                    return std::nullopt;
                path = std::move(text);
            } else if (key == "addedAt") {
                JsonReader::Number n;
                if (!r.readNumber(&n))
                    return std::nullopt;
                added = n.real;
            } else if (!r.skipValue()) {
                return std::nullopt;
            }
        }
        if (r.failed() || !id || !path || !added)
            return std::nullopt;
        items.append(ShelfItem{*id, std::move(*path), *added});
    }
    if (!r.finish())
        return std::nullopt;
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
