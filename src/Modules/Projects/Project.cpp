#include "Modules/Projects/Project.h"

#include "Utilities/JsonWriter.h"
#include "Utilities/StrictUuid.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

std::optional<QList<Project>> Project::decodeList(const QByteArray& bytes)
{
    const json j = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (!j.is_array())
        return std::nullopt;
    QList<Project> projects;
    projects.reserve(static_cast<qsizetype>(j.size()));
    auto text = [](const json& object, const char* name) -> std::optional<QString> {
        const auto it = object.find(name);
        if (it == object.end() || !it->is_string())
            return std::nullopt;
        return QString::fromStdString(it->get_ref<const std::string&>());
    };
    for (const json& e : j) {
        if (!e.is_object())
            return std::nullopt;
        const auto id = text(e, "id");
        auto path = text(e, "path");
        auto name = text(e, "displayName");
        if (!id || !path || !name)
            return std::nullopt;
        const auto uuid = StrictUuid::parse(*id);
        if (!uuid)
            return std::nullopt;
        projects.append(Project{*uuid, std::move(*path), std::move(*name)});
    }
    return projects;
}

std::optional<QByteArray> Project::encodeList(const QList<Project>& projects)
{
    JsonWriter out;
    out.escapeSlashes().beginArray();
    for (const Project& p : projects)
        out.beginObject()
            .member(u"id", StrictUuid::canonical(p.id))
            .member(u"path", QStringView(p.path))
            .member(u"displayName", QStringView(p.displayName))
            .endObject();
    out.endArray();
    if (!out.ok())
        return std::nullopt;
    return out.text();
}
