#pragma once

#include "Core/AnimatedValue.h"
#include "Platform/Appearance.h"

#include <QAbstractButton>

// The base of the kit's buttons: a hover flag that follows the pointer and hover and press amounts
// (0 … 1) that animate with Motion::snap, each change picking the preset up as it is then. Subclasses
// paint from hoverAmount(), pressAmount() and scheme(); none of them draws a disabled state differently.
class KitButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit KitButton(QWidget* parent = nullptr);

    bool isHovering() const { return hovering_; }
    double hoverAmount() const { return hover_.value(); }
    double pressAmount() const { return press_.value(); }
    // The colour scheme this button draws in (its own or an ancestor's forced scheme, else the effective one).
    ColorScheme scheme() const;

Q_SIGNALS:
    void hoveringChanged(bool hovering);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void setHovering(bool hovering);
    // Called whenever the hover or press amount moved; repaints by default.
    virtual void amountsChanged() { update(); }

private:
    bool hovering_ = false;
    Animated<double> hover_{0};
    Animated<double> press_{0};
};
