#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One pinned folder of the projects list.
struct Project {
    QUuid id;
    QString path;        // absolute and standardized
    QString displayName; // the folder's own name until the user renames it

    friend bool operator==(const Project&, const Project&) = default;

    // "projects.json": a compact array of {"id", "path", "displayName"} in list order, "/" written as
    // "\/". Reading is all or nothing.
    static std::optional<QList<Project>> decodeList(const QByteArray& bytes);
    static std::optional<QByteArray> encodeList(const QList<Project>& projects);
};
