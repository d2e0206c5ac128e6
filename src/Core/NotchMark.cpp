/*
 * Draws the brand mark from whichever picture is available. A paint event centres a square box in
 * the widget and passes it to the static paint together with the cached icon and the logo. There
 * look picks the variant and its measures from the box width, and the chosen picture is fitted
 * into the box. Keeping look and paint static lets both work without a widget, from the given
 * arguments.
 */
#include "Core/NotchMark.h"

#include "Core/Blur.h"
#include "Core/Brand.h"
#include "Core/RoundedRect.h"
#include "Core/Theme.h"

#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace {

QRectF fitted(const QSizeF& picture, const QRectF& box)
{
    // An empty picture has no aspect ratio to keep, so it takes the whole box. Otherwise a 200 ×
    // 100 picture in a 50 × 50 box becomes 50 × 25, starting 12.5 below the top.
    if (picture.isEmpty())
        return box;
    const QSizeF s = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(s.width() / 2, s.height() / 2), s);
}

} // namespace

NotchMark::NotchMark(double size, bool framed, QWidget* parent) : QWidget(parent), size_(size), framed_(framed)
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize NotchMark::sizeHint() const
{
    const int edge = static_cast<int>(std::ceil(size_));
    return {edge, edge};
}

const std::optional<QImage>& NotchMark::appIcon()
{
    // Evaluated on the first call and kept, even when the result is none, so a window icon set
    // later is not picked up.
    static const std::optional<QImage> cached = []() -> std::optional<QImage> {
        const QIcon icon = QGuiApplication::windowIcon();
        QSize best;
        for (const QSize& s : icon.availableSizes())
            best = s.width() > best.width() ? s : best;
        // An icon that lists no sizes is still asked for a 256 × 256 pixmap; only an empty result
        // means there is no icon.
        if (best.isEmpty())
            best = QSize(256, 256);
        const QImage img = icon.pixmap(best).toImage();
        if (img.width() <= 0)
            return std::nullopt;
        return img;
    }();
    return cached;
}

NotchMark::Look NotchMark::look(double size, bool framed, bool hasIcon, bool hasLogo)
{
    // A framed mark without an icon falls through to the logo, then to the capsule.
    if (framed && hasIcon)
        return {Kind::icon};
    if (hasLogo)
        return {Kind::logo, size * 0.09, 0.3};
    return {Kind::capsule, 0, 0, size * 0.06};
}

void NotchMark::paint(QPainter& painter, const QRectF& box, bool framed, const std::optional<QImage>& icon,
                      const std::optional<QImage>& logo)
{
    const Look l = look(box.width(), framed, icon.has_value(), logo.has_value());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    switch (l.kind) {
    case Kind::icon:
        painter.drawImage(fitted(icon->size(), box), *icon);
        break;
    case Kind::logo: {
        const QRectF at = fitted(logo->size(), box);
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const Blur::Result glow = Blur::blurred(at, Blur::sigmaForRadius(l.glowRadius), dpr, [&](QPainter& p) {
            QImage tinted = logo->convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter t(&tinted);
            // SourceIn keeps the logo's alpha and replaces its colours, giving a magenta
            // silhouette to blur.
            t.setCompositionMode(QPainter::CompositionMode_SourceIn);
            t.fillRect(tinted.rect(), Theme::magenta);
            t.end();
            p.drawImage(at, tinted);
        });
        painter.save();
        // Multiplied, not set, so that an opacity already on the painter also dims the glow. The
        // restore below brings it back before the logo itself is drawn.
        painter.setOpacity(painter.opacity() * l.glowOpacity);
        painter.drawImage(glow.rect, glow.image);
        painter.restore();
        painter.drawImage(at, *logo);
        break;
    }
    case Kind::capsule: {
        const QRectF bar(box.left(), box.center().y() - l.capsuleHeight / 2, box.width(), l.capsuleHeight);
        painter.fillPath(RoundedRect::capsule(bar), QBrush(Theme::accentSeam().in(bar)));
        break;
    }
    }
    painter.restore();
}

void NotchMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // sizeHint rounds up, so a size of 20.5 gives a 21-pixel widget and the box starts at 0.25.
    const QRectF box(QPointF((width() - size_) / 2, (height() - size_) / 2), QSizeF(size_, size_));
    paint(p, box, framed_, framed_ ? appIcon() : std::nullopt, Brand::logo());
}
