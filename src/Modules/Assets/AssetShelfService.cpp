/*
 * Keeps the list of staged paths, its saved copy and its thumbnails. After loading, a change to
 * the list goes through setItems(), which signals the view, and is followed by save(), which hands
 * a snapshot to the writer. Checks at load, open and reveal go through presence_. Thumbnails are
 * made by background workers, and each answer is checked against the current list, because its
 * item may have left meanwhile. thumbnails_, requested_ and failed_ are keyed by item id and
 * together decide whether requestThumbnail() asks again.
 */
#include "Modules/Assets/AssetShelfService.h"

#include "Media/FileThumbnailing.h"
#include "Platform/Background.h"
#include "Platform/Clock.h"
#include "Platform/Feedback.h"
#include "Platform/LogCategories.h"
#include "Platform/Workspace.h"
#include "Services/AppPaths.h"
#include "Services/AudioPreviewService.h"
#include "Services/ListFile.h"
#include "Services/SettingsStore.h"
#include "Utilities/ProcessInstance.h"
#include "Utilities/ReferenceDate.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

namespace {

// The standardized absolute path of a local file URL; empty for anything else.
QString standardizedPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    if (!QDir::isAbsolutePath(path))
        return {};
    // Works on the text alone: /a/../b.wav becomes /b.wav, while a symbolic link and its target
    // remain two paths and can both be staged.
    return QDir::cleanPath(path);
}

} // namespace

AssetShelfService::AssetShelfService(const Environment& environment, QString storePath, QObject* parent)
    : QObject(parent),
      env_(environment),
      storePath_(std::move(storePath)),
      writer_(env_.background.writer(storePath_)),
      file_(ListFile::saver(storePath_, QStringLiteral("shelf list"))),
      presence_(env_.background)
{
    // A list that cannot be read or decoded leaves the shelf empty.
    if (const auto bytes = file_->read(ListFile::kMaxBytes)) {
        if (auto loaded = ShelfItem::decodeList(*bytes))
            items_ = std::move(*loaded);
        else
            file_->markUnreadable(QStringLiteral("not a list this program wrote"));
    }
    // The prune at load asks the workers for user files, a few paths at a time: a path that never
    // answers keeps its own few, and the rest are pruned as they come back.
    constexpr qsizetype kPruneBatch = 64;
    QPointer<AssetShelfService> self(this);
    for (qsizetype from = 0; from < items_.size(); from += kPruneBatch) {
        QStringList paths;
        for (qsizetype i = from; i < std::min(items_.size(), from + kPruneBatch); ++i)
            paths.append(items_[i].path);
        // The answer may come after the service is gone, which the QPointer tells.
        presence_.refresh(paths, [self, paths] {
            if (self)
                self->dropGone(paths);
        });
    }
}

AssetShelfService& AssetShelfService::shared()
{
    return ProcessInstance<AssetShelfService>::get();
}

AssetShelfService::~AssetShelfService() = default;

QString AssetShelfService::defaultStorePath()
{
    return AppPaths::supportFile(QStringLiteral("shelf.json"));
}

void AssetShelfService::setItems(QList<ShelfItem> items)
{
    if (items == items_)
        return;
    items_ = std::move(items);
    Q_EMIT itemsChanged();
}

void AssetShelfService::setThumbnails(QHash<QUuid, QImage> thumbnails)
{
    if (thumbnails == thumbnails_)
        return;
    thumbnails_ = std::move(thumbnails);
    Q_EMIT thumbnailsChanged();
}

// Filters the list as it is now, not as it was when the check began, so items added or removed
// meanwhile are respected. When the gone paths have already left, the count stays the same and
// nothing is written.
void AssetShelfService::dropGone(const QStringList& checked)
{
    QSet<QString> gone;
    for (const QString& path : checked)
        if (presence_.isGone(path))
            gone.insert(path);
    if (gone.isEmpty())
        return;
    const qsizetype before = items_.size();
    QList<ShelfItem> kept;
    kept.reserve(before);
    for (const ShelfItem& item : std::as_const(items_))
        if (!gone.contains(item.path))
            kept.append(item);
    setItems(std::move(kept));
    if (items_.size() != before) {
        qCInfo(lcShelf, "%lld staged files were gone and left the shelf.", static_cast<long long>(before - items_.size()));
        save();
    }
}

void AssetShelfService::add(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return;
    QList<ShelfItem> items = items_;
    // Holds the paths already staged plus those accepted from this drop, so a file named twice in
    // one drop enters once.
    QSet<QString> paths;
    for (const ShelfItem& item : std::as_const(items))
        paths.insert(item.path);
    QList<ShelfItem> added;
    const double now = ReferenceDate::seconds(env_.clock.wallNow());
    for (const QUrl& url : urls) {
        const QString path = standardizedPath(url);
        // A name that is not valid UTF-8 comes through with replacement characters, names no file and
        // is skipped here rather than stored corrupted and pruned at the next launch.
        if (path.isEmpty() || !QFileInfo::exists(path) || paths.contains(path))
            continue;
        paths.insert(path);
        ShelfItem item{QUuid::createUuid(), path, now};
        // Dropping a and b onto a shelf holding c gives b, a, c.
        items.prepend(item);
        added.append(item);
    }
    if (added.isEmpty())
        return;
    // The items go in before their thumbnails are asked for, since an answer whose id is not in
    // items_ is thrown away.
    setItems(std::move(items));
    QStringList addedPaths;
    for (const ShelfItem& item : std::as_const(added)) {
        requestThumbnail(item);
        addedPaths.append(item.path);
    }
    // Which of them are folders, for their icons.
    presence_.refresh(addedPaths);
    if (env_.settings.hapticFeedback())
        env_.haptics.perform();
    save();
}

// `item` must not be a reference into items(): its id is read again after setItems() has replaced
// that list. A thumbnail request still unanswered is left running and its answer discarded.
void AssetShelfService::remove(const ShelfItem& item)
{
    env_.preview.stop(item.path);
    QList<ShelfItem> items = items_;
    items.removeIf([&](const ShelfItem& i) { return i.id == item.id; });
    setItems(std::move(items));
    if (thumbnails_.remove(item.id) > 0)
        Q_EMIT thumbnailsChanged();
    save();
}

void AssetShelfService::clear()
{
    env_.preview.stop();
    setItems({});
    setThumbnails({});
    save();
}

void AssetShelfService::open(const ShelfItem& item)
{
    // The callback holds the workspace and a copy of the path, so it does not depend on the item
    // or the shelf still being there.
    Workspace* workspace = &env_.workspace;
    presence_.whenChecked(item.path, [workspace, path = item.path](bool present) {
        if (present)
            workspace->open(QUrl::fromLocalFile(path));
    });
}

void AssetShelfService::reveal(const ShelfItem& item)
{
    Workspace* workspace = &env_.workspace;
    presence_.whenChecked(item.path, [workspace, path = item.path](bool present) {
        if (present)
            workspace->reveal(path);
    });
}

void AssetShelfService::requestThumbnail(const ShelfItem& item)
{
    if (thumbnails_.contains(item.id) || requested_.contains(item.id) || failed_.contains(item.id))
        return;
    requested_.insert(item.id);
    QPointer<AssetShelfService> self(this);
    const FileThumbnailing* thumbnailer = &env_.thumbnailer;
    const QUuid id = item.id;
    const QString path = item.path;
    env_.background.runOnUserFiles([self, thumbnailer, id, path] {
        QImage image = thumbnailer->thumbnail(path, kThumbnailPixels);
        // Brings an oversized answer down to the limit: 400 x 300 becomes 120 x 90.
        if (!image.isNull() && std::max(image.width(), image.height()) > kThumbnailPixels)
            image = image.scaled(kThumbnailPixels, kThumbnailPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!self)
            return;
        Background::deliver(self.data(), [self, id, image] {
            // Done for each outcome, failure and removal included, so pendingThumbnails() comes
            // down.
            self->requested_.remove(id);
            // A thumbnail for an item removed meanwhile is not kept.
            const bool present = std::any_of(self->items_.cbegin(), self->items_.cend(),
                                             [&](const ShelfItem& i) { return i.id == id; });
            if (!present)
                return;
            if (image.isNull()) {
                // A tile asks on each paint while it has no thumbnail; remembering the failure
                // keeps that from repeating the work. No signal is sent, as there is nothing new
                // to draw.
                self->failed_.insert(id);
                return;
            }
            // In place: a copy of the table (and a comparison of every image in it) for each answer
            // would make a long shelf's thumbnails cost the square of its length.
            if (const auto known = self->thumbnails_.constFind(id); known != self->thumbnails_.cend() && *known == image)
                return;
            self->thumbnails_.insert(id, image);
            Q_EMIT self->thumbnailsChanged();
        });
    });
}

void AssetShelfService::save()
{
    // The list is copied now and encoded in the writer's job, so later changes do not reach this
    // snapshot. Holding file_ by shared pointer lets the job outlast the service. A list that
    // cannot be encoded is not saved.
    writer_->submit([snapshot = items_, file = file_] {
        if (const auto bytes = ShelfItem::encodeList(snapshot))
            file->save(*bytes);
    });
}

void AssetShelfService::flushPendingWrites()
{
    writer_->flush();
}
