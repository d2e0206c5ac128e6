#include "Platform/X11/SamplerLoupe.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

namespace SamplerLoupe {

Layout layout(QPoint hotspot, QSize image)
{
    const int side = kCells * kCellSize;
    const int height = side + kLabelGap + kLabelHeight;
    const int half = kCells / 2;
    Layout l;
    l.source = QRect(hotspot.x() - half, hotspot.y() - half, kCells, kCells);

    // Below and right of the pointer; the other side where it would leave the screen.
    int x = hotspot.x() + kOffset;
    if (x + side + kRim + kMargin > image.width())
        x = hotspot.x() - kOffset - side;
    int y = hotspot.y() + kOffset;
    if (y + height + kRim + kMargin > image.height())
        y = hotspot.y() - kOffset - height;
    l.grid = QRect(x, y, side, side);
    l.centre = QRect(x + half * kCellSize, y + half * kCellSize, kCellSize, kCellSize);
    l.label = QRect(x, y + side + kLabelGap, side, kLabelHeight);
    const int edge = kRim + kMargin;
    l.bounds = l.grid.united(l.label).adjusted(-edge, -edge, edge, edge);
    return l;
}

QString hexAt(const QImage& image, QPoint p)
{
    const QRgb c = image.rect().contains(p) ? image.pixel(p) : qRgb(0, 0, 0);
    return QString::asprintf("#%02X%02X%02X", qRed(c), qGreen(c), qBlue(c));
}

void paint(QPainter& painter, const QImage& image, QPoint hotspot, const Layout& l)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);

    // The rim: a dark frame with a soft edge, readable over light and dark screens alike.
    QPainterPath rim;
    rim.addRoundedRect(QRectF(l.grid).adjusted(-kRim, -kRim, kRim, kRim), 4, 4);
    painter.fillPath(rim.translated(0, 1), QColor(0, 0, 0, 90));
    painter.fillPath(rim, QColor(20, 20, 24));

    // The pixels, one cell each; past the image's edge they are black.
    QImage cells(kCells, kCells, QImage::Format_RGB32);
    cells.fill(Qt::black);
    const QRect inside = l.source.intersected(image.rect());
    if (!inside.isEmpty()) {
        // Pixel for pixel: the screen's image carries the screen's scale, which drawing it would apply,
        // filling a quarter of the cells at a scale of 2.
        QImage part = image.copy(inside);
        part.setDevicePixelRatio(1);
        QPainter cp(&cells);
        cp.drawImage(inside.topLeft() - l.source.topLeft(), part);
    }
    painter.drawImage(QRectF(l.grid), cells);

    // Faint lines between the cells, so neighbouring equal pixels still count out.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0, 0, 0, 46), 1));
    for (int i = 1; i < kCells; ++i) {
        const int x = l.grid.x() + i * kCellSize;
        const int y = l.grid.y() + i * kCellSize;
        painter.drawLine(x, l.grid.top(), x, l.grid.bottom());
        painter.drawLine(l.grid.left(), y, l.grid.right(), y);
    }
    // The centre pixel: white inside black, visible on any colour.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(l.centre.adjusted(-1, -1, 0, 0));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(QRectF(l.centre).adjusted(1, 1, -1, -1));

    // The centre pixel's value.
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(l.label), kLabelHeight / 2.0, kLabelHeight / 2.0);
    painter.fillPath(pill, QColor(20, 20, 24, 235));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(l.label, Qt::AlignCenter, hexAt(image, hotspot));
    painter.restore();
}

} // namespace SamplerLoupe
