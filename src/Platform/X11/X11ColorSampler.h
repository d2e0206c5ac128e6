#pragma once

#include "Platform/ColorSampler.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QScreen;
class X11Connection;
class X11ColorSampler;

// One screen's frozen image, full screen and above everything, with the loupe at the hotspot.
class SamplerOverlay final : public QWidget {
    Q_OBJECT

public:
    SamplerOverlay(QScreen* screen, QImage shot, X11ColorSampler& sampler);

    QScreen* targetScreen() const { return screen_; }
    const QImage& shot() const { return shot_; }
    qreal scale() const { return scale_; }
    // The hotspot in the image's device pixels; none takes the loupe away.
    std::optional<QPoint> hotspot() const { return hotspot_; }
    void setHotspot(std::optional<QPoint> hotspot);
    // What a change of hotspot repaints (logical pixels): the old and the new loupe.
    QRegion loupeRegion(std::optional<QPoint> hotspot) const;
    // The device pixel under a global (logical) position.
    QPoint devicePixel(const QPointF& global) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QScreen* screen_;
    QImage shot_;
    qreal scale_;
    X11ColorSampler& sampler_;
    std::optional<QPoint> hotspot_;
};

// The colour sampler on X11: every screen is captured once, before anything is shown; then one
// override-redirect overlay per screen paints its frozen image under a crosshair, with a loupe that
// follows the pointer. The pointer and the keyboard are grabbed: a left click picks the pixel under the
// hotspot (a device pixel on scaled screens), Escape or a right click cancels, and the arrow keys move
// the pointer by one pixel. X11 has no colour management: the pixels are taken as sRGB.
class X11ColorSampler final : public QObject, public ColorSampler {
    Q_OBJECT

public:
    // `connection` (may be null) warps the pointer for the arrow keys and settles the pick's raw click.
    explicit X11ColorSampler(X11Connection* connection, QObject* parent = nullptr);
    ~X11ColorSampler() override;

    void show(Completion completion) override;

    bool isShowing() const { return bool(session_); }
    QList<SamplerOverlay*> overlays() const;

private:
    friend class SamplerOverlay;
    struct Session;

    void pressed(Qt::MouseButton button, const QPointF& global);
    void released(Qt::MouseButton button);
    void moved(const QPointF& global);
    void key(int key);
    // The shot's pixel under the loupe's hotspot, if any.
    std::optional<Color> underLoupe() const;
    void lost();

    void fail(const char* reason);
    void finish(std::optional<Color> color);
    void moveHotspot(SamplerOverlay* overlay, QPoint device);
    bool inputIsFree();
    QPointF pointerPosition() const;
    SamplerOverlay* overlayAt(const QPointF& global) const;
    static void answer(Completion completion, std::optional<Color> color);

    X11Connection* connection_;
    std::unique_ptr<Session> session_;
};
