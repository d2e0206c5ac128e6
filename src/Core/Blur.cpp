/*
 * Approximates a Gaussian with three rounds of running averages over float planes. blurred()
 * paints the caller's content on a grid whose cells grow with the blur, then blurImage() splits
 * the pixels into channels, filters each along rows and columns, and rounds back to 8 bits. A
 * running sum keeps the cost of a pass nearly independent of the box width.
 */
#include "Core/Blur.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Blur {

namespace {

// Box widths whose three passes approximate a Gaussian of `sigma`: odd widths near the ideal one whose
// variances ((w² − 1) / 12 each) add up as closely as possible to σ², alike where that costs nothing.
std::array<int, 3> boxesFor(double sigma)
{
    // Three equal boxes of width w have a total variance of (w² − 1) / 4, which equals σ² at this
    // width. For sigma 2 it is √17, about 4.12, so centre becomes 4 and then 3.
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int centre = static_cast<int>(std::floor(ideal));
    // An odd box has a middle sample, so the picture does not shift.
    if (centre % 2 == 0)
        --centre;
    auto variance = [](int w) { return (w * w - 1) / 12.0; };
    std::array<int, 3> best{1, 1, 1};
    double bestScore = 1e300;
    for (int a = std::max(1, centre - 4); a <= centre + 4; a += 2) {
        for (int b = a; b <= centre + 4; b += 2) {
            for (int c = b; c <= centre + 4; c += 2) {
                // The small second term favours similar widths among equal sums. For sigma 2,
                // widths 1, 5, 5 have variances 0 + 2 + 2 = 4 and score 0.04; widths 1, 1, 7 also
                // reach 4 but score 0.06.
                const double score = std::abs(variance(a) + variance(b) + variance(c) - sigma * sigma) + 0.01 * (c - a);
                if (score < bestScore) {
                    bestScore = score;
                    best = {a, b, c};
                }
            }
        }
    }
    return best;
}

// One box pass of radius r along rows (stride 1) or columns, over `count` lines of `length` samples.
void boxPass(const float* in, float* out, int length, int count, int step, int lineStep, int r)
{
    // A box of width 1 changes nothing, yet the samples must be copied because the next pass reads
    // the other buffer.
    if (r <= 0) {
        for (int line = 0; line < count; ++line)
            for (int i = 0; i < length; ++i)
                out[line * lineStep + i * step] = in[line * lineStep + i * step];
        return;
    }
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    for (int line = 0; line < count; ++line) {
        const float* src = in + line * lineStep;
        float* dst = out + line * lineStep;
        float acc = 0;
        // Samples outside the line are zero (shadows fade into clear).
        for (int i = 0; i <= std::min(r, length - 1); ++i)
            acc += src[i * step];
        // acc holds the sum from i − r to i + r. With r = 1 and samples 3, 6, 9 it starts at 9 and
        // writes 3, adds 9 and writes 6, then drops 3 and writes 5.
        for (int i = 0; i < length; ++i) {
            dst[i * step] = acc * scale;
            const int add = i + r + 1;
            const int sub = i - r;
            if (add < length)
                acc += src[add * step];
            if (sub >= 0)
                acc -= src[sub * step];
        }
    }
}

void blurPlane(std::vector<float>& plane, std::vector<float>& scratch, int w, int h, double sigma)
{
    for (int box : boxesFor(sigma)) {
        const int r = (box - 1) / 2;
        // Rows go into scratch and columns come back with the two steps swapped, so each round
        // ends in plane.
        boxPass(plane.data(), scratch.data(), w, h, 1, w, r);
        boxPass(scratch.data(), plane.data(), h, w, w, 1, r);
    }
}

} // namespace

void blurImage(QImage& image, double sigma)
{
    if (image.isNull() || !(sigma > 0.2))
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::array<std::vector<float>, 4> planes;
    for (auto& p : planes)
        p.resize(n);
    // In a purely black picture the colour channels are zero and stay so, so blurring alpha alone
    // is enough.
    bool coloured = false;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb px = line[x];
            const size_t i = static_cast<size_t>(y) * w + x;
            planes[0][i] = static_cast<float>(qAlpha(px));
            planes[1][i] = static_cast<float>(qRed(px));
            planes[2][i] = static_cast<float>(qGreen(px));
            planes[3][i] = static_cast<float>(qBlue(px));
            coloured = coloured || qRed(px) != 0 || qGreen(px) != 0 || qBlue(px) != 0;
        }
    }
    std::vector<float> scratch(n);
    const int channels = coloured ? 4 : 1;
    for (int c = 0; c < channels; ++c)
        blurPlane(planes[c], scratch, w, h, sigma);
    auto clamp8 = [](float v) { return static_cast<int>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            const int a = clamp8(planes[0][i]);
            if (!coloured) {
                line[x] = qRgba(0, 0, 0, a);
                continue;
            }
            // The channels are rounded separately, so each is capped at alpha to keep the pixel
            // valid as premultiplied colour.
            line[x] = qRgba(std::min(clamp8(planes[1][i]), a), std::min(clamp8(planes[2][i]), a),
                            std::min(clamp8(planes[3][i]), a), a);
        }
    }
}

Result blurred(const QRectF& bounds, double sigma, qreal dpr, const std::function<void(QPainter&)>& source)
{
    if (bounds.isEmpty())
        return {};
    sigma = std::max(sigma, 0.0);
    dpr = std::max(dpr, 1.0);
    // A grid cell is a whole number of device pixels: one for narrow blurs, about σ/2.5 for wide ones.
    const double cell = std::max(1.0, std::round(sigma * dpr / 2.5)) / dpr;
    // The margin is a whole number of cells. With sigma 10 and dpr 2 a cell is 8 device pixels, or
    // 4 logical ones; 30 / 4 rounds up to 8 cells, a margin of 32, and the blur runs with sigma
    // 2.5.
    const double margin = std::ceil(3 * sigma / cell) * cell;
    const QRectF area = bounds.adjusted(-margin, -margin, margin, margin);
    const int w = std::max(1, static_cast<int>(std::ceil(area.width() / cell)));
    const int h = std::max(1, static_cast<int>(std::ceil(area.height() / cell)));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // This block ends the painter before blurImage() changes the pixels it draws on.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(1 / cell, 1 / cell);
        p.translate(-area.topLeft());
        source(p);
    }
    blurImage(img, sigma / cell);
    // The size is taken from whole cells, which can exceed area slightly; returning area would
    // squeeze the image when drawn.
    return {img, QRectF(area.topLeft(), QSizeF(w * cell, h * cell))};
}

} // namespace Blur
