#pragma once

#include "Core/EdgeFade.h"

#include <QGraphicsEffect>

// The graphics effect that draws a widget through an EdgeFade mask.
class EdgeFadeEffect final : public QGraphicsEffect {
    Q_OBJECT

public:
    explicit EdgeFadeEffect(EdgeFade fade, QObject* parent = nullptr);

    EdgeFade fade() const { return fade_; }
    void setFade(EdgeFade fade);

protected:
    void draw(QPainter* painter) override;

private:
    EdgeFade fade_;
};
