#include "Core/Blur.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Blur {

namespace {

// Box widths whose three passes approximate a Gaussian of `sigma`.
std::array<int, 3> boxesFor(double sigma)
{
    constexpr int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int wl = static_cast<int>(std::floor(ideal));
    if (wl % 2 == 0)
        --wl;
    wl = std::max(wl, 1);
    const int wu = wl + 2;
    const double mIdeal = (12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4.0 * wl - 4);
    const int m = static_cast<int>(std::lround(mIdeal));
    std::array<int, 3> sizes{};
    for (int i = 0; i < n; ++i)
        sizes[i] = i < m ? wl : wu;
    return sizes;
}

// One box pass of radius r along rows (stride 1) or columns, over `count` lines of `length` samples.
void boxPass(const float* in, float* out, int length, int count, int step, int lineStep, int r)
{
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
    const double margin = std::ceil(3 * sigma / cell) * cell;
    const QRectF area = bounds.adjusted(-margin, -margin, margin, margin);
    const int w = std::max(1, static_cast<int>(std::ceil(area.width() / cell)));
    const int h = std::max(1, static_cast<int>(std::ceil(area.height() / cell)));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(1 / cell, 1 / cell);
        p.translate(-area.topLeft());
        source(p);
    }
    blurImage(img, sigma / cell);
    return {img, QRectF(area.topLeft(), QSizeF(w * cell, h * cell))};
}

} // namespace Blur
