#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

// The brand mark in a square: the application's icon when `framed`, else the bare logo with a soft
// magenta glow, and a thin capsule in the brand sweep when even the logo is missing.
class NotchMark final : public QWidget {
    Q_OBJECT

public:
    NotchMark(double size, bool framed, QWidget* parent = nullptr);

    double markSize() const { return size_; }
    bool isFramed() const { return framed_; }

    // The application's icon, looked up once; none when it has no size.
    static const std::optional<QImage>& appIcon();

    enum class Kind : quint8 { icon, logo, capsule };
    struct Look {
        Kind kind;
        double glowRadius = 0;   // logo: size × 0.09
        double glowOpacity = 0;  // logo: 0.3, magenta
        double capsuleHeight = 0; // capsule: size × 0.06
    };
    static Look look(double size, bool framed, bool hasIcon, bool hasLogo);

    // Draws the mark into `box` (a square of the mark's size) from the given pictures.
    static void paint(QPainter& painter, const QRectF& box, bool framed, const std::optional<QImage>& icon,
                      const std::optional<QImage>& logo);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
    bool framed_;
};
