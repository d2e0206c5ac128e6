#pragma once

// The painted parts of the color tool's view: the readout's big swatch, the invitation to pick, a
// shelf's title, and the labels of the value rows and the heart.

#include "Core/AnimatedValue.h"
#include "Core/ButtonLabel.h"
#include "Modules/Color/SampledColor.h"

#include <QWidget>

#include <memory>

class FilledButton;
class ShadowEffect;

namespace ColorViewMetrics {
inline constexpr double kBigSwatch = 104;
inline constexpr double kRowWidth = 208;
inline constexpr double kRowLabelWidth = 30;
inline constexpr double kRowSpacing = 10;
inline constexpr double kCopyGlyph = 9.5;
inline constexpr double kHeartFrame = 26;
inline constexpr double kTitleHeight = 11;
} // namespace ColorViewMetrics

// A value row's copy glyph: whether it shows the check mark, and how far the swap to it has come.
struct ColorCopyGlyph {
    bool copied = false;
    Animated<double> amount{1};
};

// "HEX  #336699  ⧉": the label, the value and the copy glyph (a check mark while copied), 208 wide.
ButtonLabel colorValueLabel(const QString& label, const QString& value, bool emphasized,
                            const std::shared_ptr<ColorCopyGlyph>& glyph);
// The heart, filled in the accent colour for a favourite, in a 26-point frame.
ButtonLabel colorHeartLabel(bool favorite);

// The readout's large square of the colour, its hex value in a corner, with a glow in the colour.
class ColorBigSwatch final : public QWidget {
public:
    explicit ColorBigSwatch(QWidget* parent);
    void setColor(const SampledColor& color);
    const SampledColor& color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShadowEffect* shadow_;
    SampledColor color_;
};

// The invitation to pick: the eyedropper, one line and the button, centred in whatever height it has.
class ColorPicker final : public QWidget {
public:
    static inline const QString message = QStringLiteral("Pick a color from anywhere on your screen");

    explicit ColorPicker(QWidget* parent);
    FilledButton* button;

    struct Layout {
        QRectF symbol, text, button;
    };
    Layout layout() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A shelf's title, in the section-label style.
class ColorShelfTitle final : public QWidget {
public:
    ColorShelfTitle(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
};
