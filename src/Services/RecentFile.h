#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One remembered file of an info tool. Entries are told apart by path alone; equality compares all
// four fields, the date exactly.
struct RecentFile {
    QString path;    // absolute, as the URL's path gave it when recorded
    QString name;    // its last component then
    QString summary; // one line from the inspector: "1920 × 1080 · PNG", "03:00 · MP3"
    double date = 0; // when recorded, seconds since 2001-01-01 00:00:00 UTC

    const QString& id() const { return path; }
    friend bool operator==(const RecentFile&, const RecentFile&) = default;

    // The stored form: a compact JSON array of {"path", "name", "summary", "date"} in that member
    // order. Reading takes the members in any order and ignores others, but every one of the four is
    // required with its type; one bad element, or text that is not such an array, fails it all.
    static std::optional<QList<RecentFile>> decodeList(const QByteArray& json);
    // None when the list cannot be written (a date JSON cannot hold).
    static std::optional<QByteArray> encodeList(const QList<RecentFile>& items);
};
