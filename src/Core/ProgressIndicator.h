#pragma once

#include "Platform/Clock.h"

#include <QWidget>

// The small spinning indicator of work in progress: twelve spokes fading round a circle. It turns only
// while it is on screen, through the Clock, so a hidden indicator wakes nothing.
class ProgressIndicator final : public QWidget {
    Q_OBJECT

public:
    explicit ProgressIndicator(QWidget* parent = nullptr);

    bool isSpinning() const { return tick_.isActive(); }
    int phase() const { return phase_; }

    static constexpr double kDiameter = 16;
    static constexpr int kSpokes = 12;
    static constexpr double kStepSeconds = 1.0 / 12;

    QSize sizeHint() const override { return {int(kDiameter), int(kDiameter)}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TaskHandle tick_;
    int phase_ = 0;
};
