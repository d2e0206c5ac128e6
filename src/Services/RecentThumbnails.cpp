#include "Services/RecentThumbnails.h"

#include "Media/ImageReader.h"
#include "Platform/Background.h"

RecentThumbnails::RecentThumbnails(Background& background, const ImageReader& reader, QObject* parent)
    : QObject(parent), background_(background), reader_(reader)
{
}

void RecentThumbnails::load(const QString& path, QObject* context, std::function<void(const QImage&)> done)
{
    const auto hit = cache_.constFind(path);
    if (hit != cache_.constEnd()) {
        done(*hit);
        return;
    }
    QPointer<RecentThumbnails> self(this);
    QPointer<QObject> receiver(context);
    const ImageReader* reader = &reader_;
    // A recent file may sit on a mount that never answers: the lane for user files, not the pool.
    background_.runOnUserFiles([self, receiver, reader, path, done = std::move(done)] {
        const QImage image = reader->thumbnail(path, kPixels);
        if (!self)
            return;
        Background::deliver(self.data(), [self, receiver, path, image, done] {
            if (!image.isNull())
                self->store(path, image);
            if (receiver)
                done(image);
        });
    });
}

void RecentThumbnails::store(const QString& path, const QImage& image)
{
    cache_.insert(path, image);
    order_.append(path);
    if (order_.size() > kCapacity) {
        const QString oldest = order_.takeFirst();
        // Two overlapping loads of one path store it twice; the newer occurrence keeps its image.
        if (!order_.contains(oldest))
            cache_.remove(oldest);
    }
}
