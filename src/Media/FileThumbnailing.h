#pragma once

#include <QImage>
#include <QString>

// What the shelf needs of a thumbnail maker, so that tests can give it a fake one.
class FileThumbnailing {
public:
    virtual ~FileThumbnailing() = default;

    // A preview of the file at `path` no larger than `maxPixel` on its long side, or a null image when
    // none can be made. Blocks: call it off the main thread. Safe from several threads at once.
    virtual QImage thumbnail(const QString& path, int maxPixel) const = 0;
};
