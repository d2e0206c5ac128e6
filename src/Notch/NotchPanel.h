#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <optional>

class PanelWindow;

// The panel's window: borderless, translucent, above every other window, shown without taking focus,
// at the top centre of a display. Only the interactive rectangle at its top centre takes the pointer;
// everything else passes through to the windows below. Its content view (the root view) fills it.
class NotchPanel final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kInitialWidth = 900;
    static constexpr int kInitialHeight = 700;

    explicit NotchPanel(PanelWindow& system, QWidget* parent = nullptr);
    ~NotchPanel() override;

    // Sets the frame and lays the content out at once.
    void setFrame(const QRect& frame);

    // The rectangle at the top centre that takes pointer events and drops; zero passes everything.
    void setInteractiveSize(const QSizeF& size);
    QSizeF interactiveSize() const { return interactiveSize_; }
    QRect interactiveRect() const;

    // The drawn outline in window coordinates; where no compositor blends translucency the window is
    // cut to it. Until the views give one, the interactive rectangle stands in.
    void setVisibleOutline(const std::optional<QPainterPath>& outline);

    void setContentView(QWidget* view);
    QWidget* contentView() const { return content_; }

    // Shown and raised above everything, without activating the program.
    void orderFrontRegardless();
    // Takes the keyboard without activating the program, and gives it back.
    void makeKey();
    void resignKey();
    bool isKey() const;

    // Matches GlobalMonitors::KeyDown::window for key presses that went to this window.
    quintptr windowKey() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyInputShape();
    void applyVisibleRegion();

    PanelWindow& system_;
    QSizeF interactiveSize_;
    std::optional<QPainterPath> outline_;
    // What the desktop was last told, so that unchanged shapes cost no request.
    std::optional<QRect> appliedInputRect_;
    std::optional<QRegion> appliedRegion_;
    QPointer<QWidget> content_;
};
