/*
 * Opens URLs, shows a file in the file manager and finds icons for files. reveal() asks the file
 * manager over D-Bus without waiting for the answer; without a bus, or when the call fails, it
 * opens the containing folder through open() instead, in the second case later from the event
 * loop. icon() looks up the names from iconNames() in the theme and caches the result under those
 * names, so files of one type share an entry.
 */
#include "Platform/Linux/DesktopWorkspace.h"

#include "Platform/LogCategories.h"
#include "Platform/Symbols.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

DesktopWorkspace::DesktopWorkspace(Opener opener, std::optional<QDBusConnection> bus)
    : opener_(std::move(opener)), bus_(std::move(bus))
{
}

bool DesktopWorkspace::open(const QUrl& url)
{
    if (!url.isValid())
        return false;
    // An opener passed to the constructor replaces the desktop's handler entirely, also for the
    // folder that reveal() falls back to.
    return opener_ ? opener_(url) : QDesktopServices::openUrl(url);
}

void DesktopWorkspace::reveal(const QString& path)
{
    if (path.isEmpty())
        return;
    // cleanPath drops a trailing slash; with it kept, absolutePath() below would return a folder
    // itself and not its parent.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(absolute).absolutePath());
    QDBusConnection bus = bus_ ? *bus_ : QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        open(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QString::fromUtf8(QUrl::fromLocalFile(absolute).toEncoded())} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kShowItemsTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [this, watcher, folder] {
        // Deleted later because the watcher is still emitting the signal that runs this lambda.
        watcher->deleteLater();
        const QDBusPendingReply<> reply = *watcher;
        if (!reply.isError())
            return;
        qCInfo(lcWorkspace, "No file manager showed the item (%s); opening its folder instead.",
               qUtf8Printable(reply.error().name()));
        open(folder);
    });
}

QStringList DesktopWorkspace::iconNames(const QString& path, bool isFolder)
{
    static const QMimeDatabase db;
    // By name only: reading an unknown file's content, or even its kind, would stall the main thread on a
    // mount that does not answer.
    const QMimeType type = isFolder ? db.mimeTypeForName(QStringLiteral("inode/directory"))
                                    : db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // The specific name comes before the generic ones, since icon() takes the first that the theme
    // has.
    QStringList names{type.iconName(), type.genericIconName()};
    names << (isFolder ? QStringLiteral("folder") : QStringLiteral("text-x-generic"));
    names.removeAll(QString());
    names.removeDuplicates();
    return names;
}

QIcon DesktopWorkspace::icon(const QString& path, bool isFolder)
{
    const QStringList names = iconNames(path, isFolder);
    const QString key = names.join(u'|');
    const auto hit = icons_.constFind(key);
    if (hit != icons_.constEnd())
        return *hit;
    Symbols::ensureIconTheme();
    QIcon icon;
    for (const QString& name : names) {
        if (QIcon::hasThemeIcon(name)) {
            icon = QIcon::fromTheme(name);
            break;
        }
    }
    // A null icon is stored too, so names that the theme lacks are not searched for again on every
    // call.
    icons_.insert(key, icon);
    return icon;
}
