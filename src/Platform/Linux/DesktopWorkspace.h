#pragma once

#include "Platform/Workspace.h"

#include <QDBusConnection>
#include <QHash>

#include <functional>
#include <optional>

// Opens through the desktop's URL handlers (xdg-open and friends, via Qt, never a shell); shows files
// through the file manager's D-Bus interface (org.freedesktop.FileManager1.ShowItems); icons from the
// shared MIME database through the icon theme.
class DesktopWorkspace final : public Workspace {
public:
    using Opener = std::function<bool(const QUrl&)>;

    // `opener` hands URLs to the desktop (QDesktopServices unless given); `bus` is the session bus
    // unless given.
    explicit DesktopWorkspace(Opener opener = {}, std::optional<QDBusConnection> bus = std::nullopt);

    // How long a file manager may take to answer before the parent folder is opened instead: its
    // first start through D-Bus activation can take a moment.
    static constexpr int kShowItemsTimeoutMs = 4000;

    bool open(const QUrl& url) override;
    void reveal(const QString& path) override;
    QIcon icon(const QString& path, bool isFolder) override;

    // The icon theme names tried for a file, most specific first.
    static QStringList iconNames(const QString& path, bool isFolder);

private:
    Opener opener_;
    std::optional<QDBusConnection> bus_;
    QHash<QString, QIcon> icons_;
};
