#pragma once

#include "Core/EffectiveScheme.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>

// Renders `widget` in `scheme` at twice the pixel density over a plain stand-in of the panel's glass,
// and saves it as <build>/artifacts/<folder>/<name>.png for a person to look at.
inline QImage renderWidget(QWidget* widget, ColorScheme scheme, qreal dpr = 2)
{
    EffectiveScheme::setOverride(widget, scheme);
    QImage image(widget->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(scheme == ColorScheme::dark ? QColor(17, 15, 21) : QColor(244, 242, 247));
    QPainter p(&image);
    widget->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    return image;
}

inline QString saveArtifact(const QString& folder, const QString& name, const QImage& image)
{
    const QString dir = QStringLiteral(QB_BINARY_DIR "/artifacts/") + folder;
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    image.save(path);
    return path;
}

#include <QApplication>
#include <QMouseEvent>

// A pointer move over `widget` delivered straight to it (no window needs to be exposed).
inline void movePointer(QWidget* widget, QPointF pos)
{
    QMouseEvent e(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}
