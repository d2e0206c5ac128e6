#pragma once

#include "Core/AnimatedValue.h"
#include "Core/Gradient.h"
#include "Core/NotchTheme.h"
#include "Platform/Appearance.h"

#include <QAbstractButton>
#include <QImage>

// A theme tile: a miniature of the open notch in its theme — a blurred stand-in desktop behind tinted
// glass washed with the theme's gradient from the bottom-leading corner and lit by a glowing seam — with
// the theme's name under it. It stores no choice: the caller says whether it is the selected one and
// decides what a click does.
class NotchThemeSwatch final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double previewHeight = 46;
    static constexpr double radius = 8;
    static constexpr double spacing = 6;
    static constexpr double minimumWidth = 118;

    struct Look {
        QColor desktopTop;    // the stand-in desktop's gradient, top-leading …
        QColor desktopBottom; // … to bottom-trailing
        QColor desktopBlocks; // its three window blocks
        double desktopBlur;
        QColor tint;
        LinearGradient wash; // the theme's colours, bottom-leading to top-trailing
        RadialGradient washMask;
        bool washPlusLighter;
        double washOpacity;
        LinearGradient sheen; // plus-lighter
        LinearGradient seam;
        QColor seamGlow;
        double seamGlowRadius;
        LinearGradient rim;
        RadialGradient rimMask;
        double rimOpacity;
    };
    // Everything that depends on the scheme and the theme, for a preview `width` wide.
    static Look look(ColorScheme scheme, NotchTheme theme, double width);

    struct Ring {
        QColor color;
        double width;
    };
    // The selection ring and the caption, by the animated selection amount 0 … 1.
    static Ring ring(ColorScheme scheme, double selected);
    static QColor captionColor(ColorScheme scheme, double selected);

    // Draws the preview (clip, layers, rim; no ring) of `look` into `rect`.
    static void paintPreview(QPainter& painter, const QRectF& rect, const Look& look);

    NotchThemeSwatch(NotchTheme theme, QWidget* parent = nullptr);

    NotchTheme theme() const { return theme_; }
    bool isSelected() const { return selected_; }
    // Selection changes made under a transaction animate the ring and the caption.
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    NotchTheme theme_;
    bool selected_ = false;
    Animated<double> selection_{0};
    // The preview as last drawn, kept while its size, scheme and pixel density stay.
    QImage cache_;
    ColorScheme cachedScheme_ = ColorScheme::light;
};

// How many columns of at least `minimum` with `spacing` between them fit in `width` (never fewer than 1).
int adaptiveColumns(double width, double minimum = NotchThemeSwatch::minimumWidth, double spacing = 10);
