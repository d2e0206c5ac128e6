/*
 * Builds a scroll area and its host widget with background filling switched off.
 */
#include "Core/GlassScroll.h"

#include <QScrollArea>

GlassScroll makeGlassScroll(QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The host is not stretched to the viewport, so the caller has to size it.
    area->setWidgetResizable(false);
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // It needs no parent here: setWidget() makes the area its owner.
    auto* host = new QWidget;
    host->setAttribute(Qt::WA_TranslucentBackground);
    area->setWidget(host);
    // setWidget() turns background filling on again.
    host->setAutoFillBackground(false);
    return {area, host};
}
