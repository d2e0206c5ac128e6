#include "Services/RecentFile.h"

#include "Platform/JsonReader.h"
#include "Platform/JsonWriter.h"

#include <cmath>
#include <limits>

std::optional<QList<RecentFile>> RecentFile::decodeList(const QByteArray& bytes)
{
    JsonReader r(bytes);
    if (!r.enterArray())
        return std::nullopt;
    QList<RecentFile> items;
    while (r.nextElement()) {
        if (!r.enterObject())
            return std::nullopt;
        std::optional<QString> path, name, summary;
        std::optional<double> date;
        QByteArray key;
        // Members in any order, a repeated one counts as its last, others are skipped; a member of the
        // wrong type fails the list.
        while (r.nextMember(&key)) {
            std::optional<QString>* text = key == "path" ? &path
                : key == "name"                          ? &name
                : key == "summary"                       ? &summary
                                                         : nullptr;
            bool ok = true;
            if (text) {
                QString s;
                ok = r.readString(&s);
                *text = std::move(s);
            } else if (key == "date") {
                JsonReader::Number n;
                ok = r.readNumber(&n);
                // JSON has no infinity: a date beyond the double range is kept as the largest one, which
                // can be stored again.
                date = std::isfinite(n.real) ? n.real : std::copysign(std::numeric_limits<double>::max(), n.real);
            } else {
                ok = r.skipValue();
            }
            if (!ok)
                return std::nullopt;
        }
        if (r.failed() || !path || !name || !summary || !date)
            return std::nullopt;
        items.append(RecentFile{std::move(*path), std::move(*name), std::move(*summary), *date});
    }
    if (!r.finish())
        return std::nullopt;
    return items;
}

std::optional<QByteArray> RecentFile::encodeList(const QList<RecentFile>& items)
{
    JsonWriter out;
    out.beginArray();
    for (const RecentFile& item : items) {
        out.beginObject()
            .member(u"path", QStringView(item.path))
            .member(u"name", QStringView(item.name))
            .member(u"summary", QStringView(item.summary))
            .member(u"date", item.date)
            .endObject();
    }
    out.endArray();
    if (!out.ok())
        return std::nullopt;
    return out.text();
}
