#pragma once

#include "Core/AnimatedValue.h"
#include "Platform/Appearance.h"

#include <QAbstractButton>

// The small switch of the settings rows: a capsule track that fills with the accent when on, and a white
// knob that slides to the side of the state. Space toggles it; Tab reaches it.
struct SwitchStyle {
    static constexpr QSizeF size{30, 17};
    static constexpr double knobInset = 1.5;

    struct Look {
        QColor track;       // accent when on, the quaternary fill when off, blended by the on amount
        QColor trackBorder; // a hairline that keeps the off track visible on a light card
        QColor knob;
        double knobX;       // the knob's centre, 0 (off side) … 1 (on side) of its travel
        double opacity;     // dimmed while disabled
    };
    // `on` is the animated amount 0 … 1.
    static Look look(ColorScheme scheme, double on, bool enabled);
};

class KitSwitch final : public QAbstractButton {
    Q_OBJECT

public:
    explicit KitSwitch(QWidget* parent = nullptr);

    // Sets the state without emitting toggled(): the store moved, not the user.
    void setCheckedSilently(bool on);
    SwitchStyle::Look currentLook() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    Animated<double> on_{0};
    bool flipping_ = false;
};
