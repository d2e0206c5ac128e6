#pragma once

#include "Core/AnimatedValue.h"

#include <QWidget>

// The accent rim a list or grid shows over itself while files are dragged onto it, optionally with a
// faint accent fill. It takes no pointer events, so the list under it stays usable.
class DropOutline final : public QWidget {
public:
    enum class Fill { none, faint };

    explicit DropOutline(Fill fill, QWidget* parent = nullptr);

    // Fades in or out with the current animation transaction.
    void setShown(bool shown);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const Fill fill_;
    Animated<double> opacity_{0};
};
