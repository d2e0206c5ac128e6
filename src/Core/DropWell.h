#pragma once

#include "Core/AnimatedValue.h"
#include "Platform/Appearance.h"

#include <QWidget>

// A rounded frame (radius 14, continuous corners) around any content that lights up while an accepted
// drag is over it: at rest a faint dashed rim, targeted an accent fill and a solid accent rim, blending
// with Motion::quick. It accepts no drops itself: its user handles them and sets `targeted`.
class DropWell final : public QWidget {
    Q_OBJECT

public:
    explicit DropWell(QWidget* content = nullptr, QWidget* parent = nullptr);

    // Places `content` (owned from then on) centred, filling the well.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    bool isTargeted() const { return targeted_; }
    void setTargeted(bool targeted);

    struct Look {
        QColor fill;       // accentVivid at 0.07, faded by the targeted amount
        QColor restingRim; // white 0.11 / black 0.085, dashed 4 on 4, fading out as the well lights up
        QColor targetRim;  // accentVivid at 0.55, solid, fading in
        double lineWidth;  // 1, inside the edge
    };
    static Look look(ColorScheme scheme, double targeted);
    Look currentLook() const;

    static constexpr double kRadius = 14;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_ = nullptr;
    bool targeted_ = false;
    Animated<double> amount_{0};
};
