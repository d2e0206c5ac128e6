#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class Background;
class ImageReader;

// The small thumbnails the image tool's recents draw: rendered off the main thread, the last 16 kept in
// memory, evicted first in, first out by the time they were stored (a hit does not refresh an entry).
// A failed render is not remembered, so the next request tries again. Main thread only.
class RecentThumbnails final : public QObject {
    Q_OBJECT

public:
    static constexpr int kCapacity = 16;
    static constexpr int kPixels = 64;

    RecentThumbnails(Background& background, const ImageReader& reader, QObject* parent = nullptr);


    // The stored thumbnail for the path, or a null image.
    QImage cached(const QString& path) const { return cache_.value(path); }

    // Calls `done` on the main thread with the path's thumbnail (a null image when none can be made):
    // at once for a stored one, else once rendered, and not at all when `context` is gone by then.
    void load(const QString& path, QObject* context, std::function<void(const QImage&)> done);

    // The paths in the order their thumbnails were stored, oldest first.
    const QStringList& order() const { return order_; }

private:
    void store(const QString& path, const QImage& image);

    Background& background_;
    const ImageReader& reader_;
    QHash<QString, QImage> cache_;
    QStringList order_;
};
