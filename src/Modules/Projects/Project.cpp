/*
 * Converts the projects list to and from JSON bytes. Both directions answer nullopt on failure, so
 * a caller can tell a rejected document from an empty list, which decodes to an empty QList.
 */
#include "Modules/Projects/Project.h"

#include "Platform/JsonReader.h"
#include "Platform/JsonWriter.h"
#include "Utilities/StrictUuid.h"


std::optional<QList<Project>> Project::decodeList(const QByteArray& bytes)
{
    // A strict reader with a nesting cap: a hostile file cannot recurse the program off its stack.
    JsonReader r(bytes);
    if (!r.enterArray())
        return std::nullopt;
    QList<Project> projects;
    while (r.nextElement()) {
        if (!r.enterObject())
            return std::nullopt;
        std::optional<QUuid> id;
        std::optional<QString> path;
        std::optional<QString> name;
        QByteArray key;
        while (r.nextMember(&key)) {
            QString text;
            if (key == "id") {
                // The id must parse as a UUID; one bad id rejects the whole list, not just its
                // entry.
                if (!r.readString(&text) || !(id = StrictUuid::parse(text)))
                    return std::nullopt;
            } else if (key == "path") {
                if (!r.readString(&text))
                    return std::nullopt;
                path = std::move(text);
            } else if (key == "displayName") {
                if (!r.readString(&text))
                    return std::nullopt;
                name = std::move(text);
            } else if (!r.skipValue()) {
                // Members with other names are skipped, so they do not make a list unreadable, but
                // encodeList() will not write them back.
                return std::nullopt;
            }
        }
        // All three members are required, in any order. An empty string still counts as given.
        if (r.failed() || !id || !path || !name)
            return std::nullopt;
        projects.append(Project{*id, std::move(*path), std::move(*name)});
    }
    if (!r.finish())
        return std::nullopt;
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
    // The writer is asked once at the end, so no partial text gets out.
    if (!out.ok())
        return std::nullopt;
    return out.text();
}
