#pragma once

#include "Core/AnimatedValue.h"
#include "Core/Palette.h"
#include "Modules/Color/SampledColor.h"

#include <QAbstractButton>

// A colour on a shelf: a 22-point rounded square of the colour, ringed while it is the colour shown in
// the readout, a little larger under the pointer. The widget is the ring's square (3 points more on
// every side). Its tooltip is the colour's hex form.
class Swatch final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double kSize = 22;
    static constexpr double kRingOutset = 3;
    static constexpr double kBox = kSize + 2 * kRingOutset;

    explicit Swatch(const SampledColor& color, QWidget* parent = nullptr);

    const SampledColor& color() const { return color_; }
    bool isCurrent() const { return current_; }
    void setCurrent(bool current);
    bool isHovering() const { return hovering_; }

    struct Look {
        QRectF swatch;  // the colour's square, scale included
        QColor fill;
        QColor stroke;  // black at 0.16, 0.75 wide inside
        QRectF ring;
        QColor ringColor; // primary at a further 0.7 while current, clear otherwise
        double scale;
    };
    // In a box at the origin, from the animated hover and current amounts (0 … 1).
    static Look look(const SampledColor& color, ColorScheme scheme, double hover, double current);
    Look currentLook() const;

    QSize sizeHint() const override { return {int(kBox), int(kBox)}; }

Q_SIGNALS:
    void menuRequested(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    SampledColor color_;
    bool current_ = false;
    bool hovering_ = false;
    Animated<double> hover_{0};
    Animated<double> ring_{0};
};
