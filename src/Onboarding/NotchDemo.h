#pragma once

#include "Core/AnimatedValue.h"
#include "Core/NotchShape.h"
#include "Core/NotchTheme.h"
#include "Platform/Clock.h"

#include <QWidget>

// A small picture of the notch that opens and closes by itself for as long as it is shown: closed for
// 0.7 s, then open for 2.6 s counted from the start of the opening, and again. The notch is drawn in the
// theme's dark colours in either appearance; only the card standing for the screen follows the scheme.
// Its two springs are fixed: they do not follow the animation strength.
class NotchDemo final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize frame{300, 138};
    static constexpr double closedSeconds = 0.7;
    static constexpr double openSeconds = 2.6;

    static Motion::Animation openSpring() { return Motion::Animation::spring(0.46, 0.84); }
    static Motion::Animation closeSpring() { return Motion::Animation::spring(0.40, 0.92); }

    // Every size and opacity of the notch at an openness (0 closed, 1 open; a spring may overshoot).
    struct Metrics {
        QSizeF size;
        NotchShape shape;
        double glow;
        double rim;
        double tiles;
        double seam;
    };
    static Metrics metrics(double openness);

    explicit NotchDemo(NotchTheme theme, QWidget* parent = nullptr);

    NotchTheme theme() const { return theme_; }
    // Whether the notch is (heading) open, and how far open it is drawn now.
    bool isOpen() const { return open_; }
    double openness() const { return openness_.value(); }
    const Animator& animator() const { return openness_.animator(); }

    // Draws the demo as it looks at `openness` into `rect` (the 300 × 138 frame).
    static void paint(QPainter& painter, const QRectF& rect, NotchTheme theme, ColorScheme scheme, double openness);

    QSize sizeHint() const override { return frame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setOpen(bool open);

    NotchTheme theme_;
    bool open_ = false;
    Animated<double> openness_{0};
    TaskHandle loop_;
};
