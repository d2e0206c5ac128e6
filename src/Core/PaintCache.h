#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

// A drawing kept as an image while what it shows stays the same. While the panel moves, everything over
// its surface is painted again every frame; a part whose look did not change is laid down from the image
// instead, on the same device pixels it would have covered. The image is drawn with the painter's own
// transform less a whole-pixel shift, so it holds exactly what painting directly would put there; only
// the blending onto what lies below rounds once more (at most a level per channel).
class PaintCacheImage {
public:
    // Draws `draw` (the painter's logical coordinates, all of it inside `bounds`) through the kept image
    // when `same` says the inputs are those it was made for; otherwise makes it again. A painter turned
    // or skewed, translucent or blending otherwise than over is painted directly.
    void paint(QPainter& painter, const QRectF& bounds, bool same, const std::function<void(QPainter&)>& draw);
    void clear() { kept_.clear(); }
    bool isEmpty() const { return kept_.empty(); }

private:
    struct Kept {
        QImage image;
        QTransform made; // from the bounds' corner to the image's pixels
        QSizeF size;
    };
    // A part centred in a growing parent falls on the half pixel every other frame: one image per place
    // on the grid, the latest first.
    std::vector<Kept> kept_;
};

// The kept image and the inputs it was made from; `Key` compares with ==.
template <class Key>
class PaintCache {
public:
    void paint(QPainter& painter, const QRectF& bounds, const Key& key, const std::function<void(QPainter&)>& draw)
    {
        const bool same = key_ && *key_ == key;
        image_.paint(painter, bounds, same, draw);
        key_ = key;
    }
    void clear()
    {
        image_.clear();
        key_.reset();
    }

private:
    PaintCacheImage image_;
    std::optional<Key> key_;
};
