#pragma once

#include "Core/AnimatedValue.h"
#include "Core/Gradient.h"
#include "Core/NotchTheme.h"
#include "Onboarding/OnboardingServices.h"

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class OnboardingFooter;
class PageTransitionLayer;

// The window's own close button, top-left: the title bar holds nothing else.
class OnboardingCloseButton final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double diameter = 12;
    explicit OnboardingCloseButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hovering_ = false;
};

// The content of the onboarding window: one page at a time above the footer, on a glass backdrop tinted
// by the notch theme. A step change made under an animation fades the new page in from 16 points to the
// right while the old one leaves to the left, whichever way the user goes. Dragging the background moves
// the window.
class OnboardingView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize windowSize{600, 560};
    static constexpr double slide = 16;

    struct Backdrop {
        QColor material; // the glass (opaque where nothing can blend it with the desktop)
        QColor tint;
        RadialGradient topGlow;
        RadialGradient bottomGlow;
    };
    static Backdrop backdrop(ColorScheme scheme, NotchTheme theme, bool translucent);

    // Where the two pages are drawn at a point of a transition (0 start … 1 end): x offsets in points.
    struct TransitionFrame {
        double incomingOffset;
        double incomingOpacity;
        double outgoingOffset;
        double outgoingOpacity;
        friend bool operator==(const TransitionFrame&, const TransitionFrame&) = default;
    };
    static TransitionFrame transitionFrame(double progress);

    // `onFinish` runs when "Get Started" is pressed on the last page. `translucent`: a compositor blends
    // the window with what lies below.
    OnboardingView(OnboardingServices services, std::function<void()> onFinish, bool translucent,
                   QWidget* parent = nullptr);

    int step() const { return step_; }
    // Shows `step`; under a running transaction the pages trade places with it.
    void setStep(int step);
    QWidget* page() const { return page_; }
    // The page leaving during a transition, and how far the transition is (1 when none runs).
    QWidget* outgoingPage() const { return outgoing_.data(); }
    double transitionProgress() const;
    PageTransitionLayer* transitionLayer() const { return layer_; }
    OnboardingFooter* footer() const { return footer_; }
    OnboardingCloseButton* closeButton() const { return close_; }
    bool isTranslucent() const { return translucent_; }
    // The backdrop as last drawn (what lies behind every page).
    const QImage& backdropImage() const { return backdrop_; }

    // The footer's buttons.
    void goBack();
    void goOn();

    // Builds the page of `step` (any step past the fourth is the last page).
    QWidget* makePage(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showPage();
    void placeTransition(double progress);
    void endTransition();
    void applyScheme();
    QRect pageRect() const;

    OnboardingServices services_;
    std::function<void()> onFinish_;
    bool translucent_;
    int step_ = 0;
    QWidget* page_ = nullptr;
    QPointer<QWidget> outgoing_;
    Animated<double> transition_{1};
    OnboardingFooter* footer_;
    PageTransitionLayer* layer_;
    OnboardingCloseButton* close_;
    bool painted_ = false;
    QImage backdrop_;
    ColorScheme backdropScheme_ = ColorScheme::light;
    NotchTheme backdropTheme_ = NotchTheme::spectrum;
};

// The two pages of a transition, as pictures drawn at the frame's offsets and opacities.
class PageTransitionLayer final : public QWidget {
    Q_OBJECT

public:
    explicit PageTransitionLayer(QWidget* parent = nullptr);

    void start(QPixmap outgoing, QPixmap incoming);
    void setFrame(const OnboardingView::TransitionFrame& frame);
    void stop();
    const OnboardingView::TransitionFrame& frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap outgoing_;
    QPixmap incoming_;
    OnboardingView::TransitionFrame frame_{0, 1, 0, 0};
};
