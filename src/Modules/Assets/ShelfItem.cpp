#include "Modules/Assets/ShelfItem.h"

#include "Platform/JsonReader.h"
#include "Platform/TypeConformance.h"
#include "Platform/JsonWriter.h"
#include "Utilities/StrictUuid.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <limits>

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
    QSet<QString> seen;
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
                // JSON has no infinity: a number beyond the double range is kept as the largest one,
                // which the writer can store again.
                added = std::isfinite(n.real) ? n.real
                                              : std::copysign(std::numeric_limits<double>::max(), n.real);
            } else if (!r.skipValue()) {
                return std::nullopt;
            }
        }
        if (r.failed() || !id || !path || !added)
            return std::nullopt;
        // A relative path would be resolved against whatever folder the program started in: such an
        // entry is not the shelf's, and is left out. So is a second entry for a path already there.
        if (!QDir::isAbsolutePath(*path))
            continue;
        QString standardized = QDir::cleanPath(*path);
        if (seen.contains(standardized))
            continue;
        seen.insert(standardized);
        items.append(ShelfItem{*id, std::move(standardized), *added});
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
