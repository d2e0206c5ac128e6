#pragma once

#include "Modules/Assets/ShelfItem.h"

#include <QHash>
#include <QImage>
#include "Services/FilePresence.h"
#include "Services/ListFile.h"

#include <QObject>
#include <QSet>
#include <QUrl>

#include <memory>

class AudioPreviewService;
class Background;
class Clock;
class FileThumbnailing;
class Haptics;
class SerialWriter;
class SettingsStore;
class Workspace;

// The asset shelf: files and folders staged between applications, newest first, kept in "shelf.json"
// in the support folder, with small thumbnails in memory. It only remembers paths; it never copies,
// moves or deletes the files. Main thread only.
class AssetShelfService final : public QObject {
    Q_OBJECT

public:
    // Thumbnails are asked for at twice the 60-point tile and kept at that size.
    static constexpr int kThumbnailPixels = 120;

    struct Environment {
        Background& background;
        const FileThumbnailing& thumbnailer;
        Workspace& workspace;
        AudioPreviewService& preview;
        Haptics& haptics;
        SettingsStore& settings;
        Clock& clock;
    };

    // Loads `storePath`; the items whose file has gone are dropped (and the file rewritten) as the
    // workers for user files report them, so a mount that never answers holds none of it up. No
    // thumbnail is asked for until the shelf draws its items.
    AssetShelfService(const Environment& environment, QString storePath, QObject* parent = nullptr);
    // The program's one instance (the composition root's).
    static AssetShelfService& shared();
    ~AssetShelfService() override;

    static QString defaultStorePath();

    const QList<ShelfItem>& items() const { return items_; }
    const QHash<QUuid, QImage>& thumbnails() const { return thumbnails_; }
    QImage thumbnail(const QUuid& id) const { return thumbnails_.value(id); }
    QString storePath() const { return storePath_; }
    // Thumbnail requests not answered yet.
    int pendingThumbnails() const { return int(requested_.size()); }

    // Stages what exists and is not on the shelf yet; the last one accepted ends up first.
    void add(const QList<QUrl>& urls);
    void remove(const ShelfItem& item);
    void clear();
    // Open and show in the file manager only a file that is still there; one that has gone does nothing.
    void open(const ShelfItem& item);
    void reveal(const ShelfItem& item);
    // What is known of the staged files on disk, from the workers for user files.
    FilePresence& presence() { return presence_; }
    // Asks for the item's thumbnail unless it is in, on its way, or could not be made. The shelf asks
    // when it draws an item, so that a start with staged files makes none (nor loads what makes them).
    void requestThumbnail(const ShelfItem& item);

    // Blocks until every save made so far is on disk.
    void flushPendingWrites();

Q_SIGNALS:
    void itemsChanged();
    void thumbnailsChanged();

private:
    void setItems(QList<ShelfItem> items);
    void setThumbnails(QHash<QUuid, QImage> thumbnails);
    void dropGone(const QStringList& checked);
    void save();

    Environment env_;
    QString storePath_;
    std::shared_ptr<SerialWriter> writer_;
    std::shared_ptr<FileSaver> file_;
    FilePresence presence_;
    QList<ShelfItem> items_;
    QHash<QUuid, QImage> thumbnails_;
    // Asked for and not answered yet, so one item never has two requests in flight.
    QSet<QUuid> requested_;
    // Answered without a thumbnail: not asked again.
    QSet<QUuid> failed_;
};
