#pragma once

#include "Core/AnimatedValue.h"
#include "Core/NotchTheme.h"
#include "Onboarding/OnboardingServices.h"
#include "Onboarding/ToolTourModel.h"
#include "Platform/Clock.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class KitSwitch;
class OnboardingCard;
class SchemeLabel;

// Fades the card into the window behind it: drawn over the card at `cover` (1 − the card's opacity).
class CardVeil final : public QWidget {
    Q_OBJECT

public:
    explicit CardVeil(QWidget* card);
    void setCover(double cover);
    double cover() const { return cover_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double cover_ = 0;
};

// A picker button of the tool tour: the tool's glyph, with a faint plate and a theme-coloured rim while it
// is the one on the card.
class ToolTourPickerButton final : public QAbstractButton {
    Q_OBJECT

public:
    ToolTourPickerButton(VarekModule module, NotchTheme theme, QWidget* parent = nullptr);

    VarekModule module() const { return module_; }
    // Changes under a transaction animate.
    void setSelected(bool selected);
    double selection() const { return selection_.value(); }

    QSize sizeHint() const override { return {40, 34}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The tour decides which button is the selected one.
    void nextCheckState() override {}

private:
    VarekModule module_;
    NotchTheme theme_;
    Animated<double> selection_{0};
};

// Page 2: the six tools one at a time on a card that moves on every 3.4 s until the user takes over, a
// switch that hides the tool from the notch, and a row of buttons that pick a tool directly.
class ToolTour final : public QWidget {
    Q_OBJECT

public:
    ToolTour(OnboardingServices services, NotchTheme theme, QWidget* parent = nullptr);

    const ToolTourModel& model() const { return model_; }
    NotchTheme theme() const { return theme_; }
    KitSwitch* enabledSwitch() const { return switch_; }
    const QList<ToolTourPickerButton*>& pickerButtons() const { return picker_; }
    QWidget* card() const;
    // The card's drawn opacity now (1 enabled, 0.55 hidden, animating between).
    double cardOpacity() const { return cardOpacity_.value(); }
    QString titleText() const;
    QStringList highlightTexts() const;

    void pick(int position);
    void setToolEnabled(bool on);

private:
    void buildCard();
    QWidget* buildPicker();
    void advance();
    void showTool();
    void showEnabled();

    OnboardingServices services_;
    NotchTheme theme_;
    ToolTourModel model_;
    OnboardingCard* card_;
    QWidget* tile_;
    SchemeLabel* title_;
    SchemeLabel* summary_;
    KitSwitch* switch_;
    QList<SchemeLabel*> highlights_;
    QList<ToolTourPickerButton*> picker_;
    Animated<double> cardOpacity_{1};
    CardVeil* veil_ = nullptr;
    TaskHandle advance_;
};
