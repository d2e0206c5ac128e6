#pragma once

#include "Core/AnimatedValue.h"
#include "Core/ScaleFade.h"

#include <QAbstractButton>

#include <functional>

// The round play/stop badge on files that can be previewed: a white symbol on black at 0.66 with a faint
// rim. Hidden, it is transparent, drawn at 0.7 and lets clicks through to what lies below; showing and
// hiding animate with Motion::snap. It looks the same on both schemes.
class PlayBadge final : public QAbstractButton {
    Q_OBJECT

public:
    PlayBadge(bool isPlaying, bool visible, double diameter, std::function<void()> action, QWidget* parent = nullptr);

    bool isPlaying() const { return playing_; }
    void setPlaying(bool playing);
    bool isBadgeVisible() const { return visible_; }
    void setBadgeVisible(bool visible);
    double diameter() const { return diameter_; }

    struct Look {
        QString symbol;     // "stop.fill" playing, else "play.fill"
        double glyphSize;   // diameter × 0.42
        double glyphShiftX; // diameter × 0.035 for play, 0 for stop
        QColor fill;        // black at 0.66
        QColor rim;         // white at 0.2, 0.5 wide, inside the edge
        double rimWidth;
        QString help;       // "Stop" / "Play"
        ScaleFade effect;   // from the animated visibility: scale 0.7 → 1, opacity 0 → 1
    };
    static Look look(bool isPlaying, double diameter, double shown);
    Look currentLook() const { return look(playing_, diameter_, shown_.value()); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    bool playing_;
    bool visible_;
    double diameter_;
    Animated<double> shown_;
};
