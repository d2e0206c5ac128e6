#pragma once

#include "Core/AnimatedValue.h"
#include "Platform/Appearance.h"

#include <QStringList>
#include <QWidget>

// A row of equal segments of which one is chosen: a sunken track with a raised plate under the chosen
// segment that glides to a new choice. Click, or Left / Right with the keyboard focus.
struct SegmentedPickerStyle {
    static constexpr double height = 22;
    static constexpr double radius = 6;
    static constexpr double inset = 2;

    struct Look {
        QColor track;
        QColor plate;
        QColor plateShadow;
        QColor divider; // between two unchosen segments
        QColor text;
    };
    static Look look(ColorScheme scheme);
    // The segment rectangles of a picker `width` wide with `count` segments, leading to trailing.
    static QList<QRectF> segments(double width, int count);
    // The segment under `x`, or -1.
    static int segmentAt(double width, int count, double x);
};

class SegmentedPicker final : public QWidget {
    Q_OBJECT

public:
    SegmentedPicker(QStringList titles, double width, QWidget* parent = nullptr);

    int currentIndex() const { return current_; }
    // Sets the choice without emitting activated(): the model moved, not the user.
    void setCurrentIndex(int index);
    const QStringList& titles() const { return titles_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The user chose `index` (also when it already was the choice).
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int index);

    QStringList titles_;
    double width_;
    int current_ = -1;
    Animated<double> plate_{0}; // the plate's position, in segments
};
