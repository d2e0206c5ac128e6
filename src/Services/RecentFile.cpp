/*
 * Turns a list of remembered files into a JSON array and back, all or nothing in both directions.
 * Decoding checks an element's four members before it appends the entry; encoding writes
 * everything first and then asks the writer whether it all could be written.
 */
#include "Services/RecentFile.h"

#include "Utilities/JsonWriter.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// A member of another type, null included, counts the same as a missing one.
std::optional<QString> stringMember(const json& object, const char* name)
{
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get_ref<const std::string&>());
}

} // namespace

std::optional<QList<RecentFile>> RecentFile::decodeList(const QByteArray& bytes)
{
    // Broken text gives a discarded value instead of an exception, and the array test below
    // refuses it.
    const json j = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (!j.is_array())
        return std::nullopt;
    QList<RecentFile> items;
    items.reserve(static_cast<qsizetype>(j.size()));
    for (const json& element : j) {
        if (!element.is_object())
            return std::nullopt;
        auto path = stringMember(element, "path");
        auto name = stringMember(element, "name");
        auto summary = stringMember(element, "summary");
        const auto date = element.find("date");
        // Whole and fractional dates both pass the number test: 700000000 and 700000000.5 are read
        // as doubles.
        if (!path || !name || !summary || date == element.end() || !date->is_number())
            return std::nullopt;
        items.append(RecentFile{std::move(*path), std::move(*name), std::move(*summary), date->get<double>()});
    }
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
