/*
 * Keeps a list in memory and mirrors it to one slot of the defaults. The constructor loads the
 * stored bytes or marks the slot unreadable; after that each change builds the next list, hands it
 * to setItems inside an animation and then persists. setItems signals only on a real difference,
 * while persist runs either way.
 */
#include "Services/RecentFiles.h"

#include "Core/Motion.h"
#include "Platform/Clock.h"
#include "Platform/Defaults.h"
#include "Utilities/ReferenceDate.h"

namespace {

// The URL's path, percent escapes decoded, without a trailing slash.
QString pathOf(const QUrl& url)
{
    QString path = url.isLocalFile() ? url.toLocalFile() : url.path(QUrl::FullyDecoded);
    // The size test keeps a bare "/" whole; "/a/b//" becomes "/a/b".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString lastComponent(const QString& path)
{
    if (path == QLatin1String("/"))
        return path;
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

RecentFiles::RecentFiles(Defaults& defaults, Clock& clock, QString key, int limit, QObject* parent)
    : QObject(parent), slot_(defaults, std::move(key)), clock_(clock), limit_(limit)
{
    const QVariant stored = slot_.read();
    // Nothing stored is not damage, so the slot is not marked.
    if (!stored.isValid())
        return;
    std::optional<QList<RecentFile>> items;
    if (Defaults::kindOf(stored) == Defaults::Kind::Bytes)
        items = RecentFile::decodeList(stored.toByteArray());
    // A damaged list shows empty, and the first change keeps the old value aside.
    if (items)
        items_ = std::move(*items);
    else
        slot_.markUnreadable();
}

void RecentFiles::record(const QUrl& url, const QString& summary)
{
    const QString path = pathOf(url);
    QList<RecentFile> next;
    next.reserve(items_.size() + 1);
    next.append(RecentFile{path, lastComponent(path), summary, ReferenceDate::seconds(clock_.wallNow())});
    for (const RecentFile& item : items_) {
        if (item.path != path)
            next.append(item);
    }
    // The newest entry is first, so the cut drops the oldest: with a limit of 20, a new path on a
    // full list makes 21 and the last one goes. A negative limit empties the list.
    if (next.size() > limit_)
        next.resize(std::max(limit_, 0));
    Motion::withAnimation(Motion::quick(), [&] { setItems(std::move(next)); });
    persist();
}

void RecentFiles::remove(const RecentFile& item)
{
    QList<RecentFile> next = items_;
    next.removeIf([&](const RecentFile& e) { return e.path == item.path; });
    Motion::withAnimation(Motion::quick(), [&] { setItems(std::move(next)); });
    persist();
}

void RecentFiles::clear()
{
    Motion::withAnimation(Motion::glide(), [&] { setItems({}); });
    persist();
}

void RecentFiles::setItems(QList<RecentFile> items)
{
    if (items == items_)
        return;
    items_ = std::move(items);
    Q_EMIT itemsChanged();
}

void RecentFiles::persist()
{
    if (auto bytes = RecentFile::encodeList(items_))
        slot_.write(*bytes);
}
