#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The installed applications' desktop entries (the XDG applications folders), read once on first use:
// an application's desktop-file id and display name from its id or from its window class.
class DesktopEntries {
public:
    struct Entry {
        QString id;   // "org.gnome.TextEditor" for org.gnome.TextEditor.desktop
        QString name; // Name, in the user's language where the entry has it
        QString startupWMClass;
    };

    // `dirs`: applications folders, most important first; by default the XDG ones.
    explicit DesktopEntries(QStringList dirs = standardDirs());

    std::optional<Entry> byId(const QString& id) const;
    std::optional<Entry> byWindowClass(const QString& windowClass) const;

    static QStringList standardDirs();
    // The entry of one file, or none when it is not an application's.
    static std::optional<Entry> parse(const QString& path, const QString& id);

private:
    void load() const;

    QStringList dirs_;
    mutable bool loaded_ = false;
    mutable QHash<QString, Entry> byId_;
    mutable QHash<QString, QString> idByClass_;
};
