#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One staged file or folder on the asset shelf.
struct ShelfItem {
    QUuid id;
    QString path;   // absolute and standardized
    double addedAt; // seconds since 2001-01-01 00:00:00 UTC

    // An audio file by its name; never a folder, even one named "x.mp3". A path where nothing exists
    // is judged by its extension alone.
    // By name; a folder never is (the caller knows whether it is one, from the shelf's last look).
    bool isAudio(bool isFolder) const;

    friend bool operator==(const ShelfItem&, const ShelfItem&) = default;

    // "shelf.json": a compact array of {"id", "path", "addedAt"} in list order, "/" written as "\/".
    // Reading is all or nothing: none when any entry lacks a key, has a wrong type or a bad id. Entries
    // whose path is not absolute, and later entries for a path already read, are left out; a date
    // beyond the double range reads as the largest one.
    static std::optional<QList<ShelfItem>> decodeList(const QByteArray& bytes);
    static std::optional<QByteArray> encodeList(const QList<ShelfItem>& items);
};
