#pragma once

#include "Core/AnimatedValue.h"
#include "Core/Gradient.h"
#include "Core/NotchTheme.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>

class SettingsStore;

// The plain "Back" button: secondary text, no bezel; hidden (and deaf to clicks) on the first page.
class FooterBackButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit FooterBackButton(QWidget* parent = nullptr);
    void setShown(bool shown);
    bool isShown() const { return shown_; }
    double opacity() const { return opacity_.value(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool shown_ = false;
    Animated<double> opacity_{0};
};

// The prominent main button, "Continue" or "Get Started": white text on the accent, large size. Its
// label changes with a cross-fade and its width follows.
class FooterMainButton final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double height = 28;
    static constexpr double padding = 14;

    explicit FooterMainButton(QWidget* parent = nullptr);
    // Changes under a transaction cross-fade.
    void setFinishing(bool finishing);
    double finishing() const { return finishing_.value(); }
    double currentWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Animated<double> finishing_{0};
};

// The tour's footer: the theme's seam as a hairline, then on the bar material the five page dots, "Back"
// from the second page on, and the main button. Whatever differs after a step change animates with
// Motion::quick.
class OnboardingFooter final : public QWidget {
    Q_OBJECT

public:
    static constexpr double hairline = 1.5;
    static constexpr int rowHeight = 64;
    static constexpr int totalHeight = 66;

    struct Look {
        LinearGradient hairline;
        QColor bar;
        std::array<QColor, 5> dots;
    };
    static Look look(ColorScheme scheme, NotchTheme theme, const std::array<double, 5>& dotOpacities);

    explicit OnboardingFooter(SettingsStore& settings, QWidget* parent = nullptr);

    int step() const { return step_; }
    void setStep(int step);
    double dotOpacity(int dot) const { return dots_[size_t(dot)].value(); }

    FooterBackButton* backButton() const { return back_; }
    FooterMainButton* mainButton() const { return main_; }
    QString mainTitle() const;
    // Lays the two buttons out for the main button's current width.
    void placeButtons();

Q_SIGNALS:
    void backClicked();
    void mainClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SettingsStore& settings_;
    int step_ = 0;
    std::array<Animated<double>, 5> dots_;
    FooterBackButton* back_;
    FooterMainButton* main_;
};
