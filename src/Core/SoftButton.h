#pragma once

#include "Core/ButtonLabel.h"
#include "Core/KitButton.h"
#include "Core/SoftButtonStyle.h"

// A button in SoftButtonStyle around any label. The padded rounded rectangle is its hit and hover area.
class SoftButton final : public KitButton {
    Q_OBJECT

public:
    SoftButton(SoftButtonStyle style, ButtonLabel label, QWidget* parent = nullptr);

    void setLabel(ButtonLabel label);
    const SoftButtonStyle& style() const { return style_; }
    SoftButtonStyle::Look currentLook() const { return SoftButtonStyle::look(scheme(), hoverAmount(), pressAmount()); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SoftButtonStyle style_;
    ButtonLabel label_;
};
