#pragma once

#include "Core/FilledButtonStyle.h"
#include "Core/KitButton.h"

class ShadowEffect;

// A button in FilledButtonStyle with a text label. Its shadow is drawn outside its rectangle.
class FilledButton final : public KitButton {
    Q_OBJECT

public:
    explicit FilledButton(const QString& text, QWidget* parent = nullptr);

    FilledButtonStyle::Look currentLook() const { return FilledButtonStyle::look(hoverAmount(), pressAmount()); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void amountsChanged() override;

private:
    ShadowEffect* shadow_;
};
