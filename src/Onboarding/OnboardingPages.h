#pragma once

#include "Onboarding/OnboardingServices.h"
#include "Services/ShortcutAction.h"

#include "Core/NotchTheme.h"

#include <QImage>
#include <QList>
#include <QWidget>

class KeyCap;
class NotchDemo;
class NotchThemeSwatch;
class SchemeLabel;
class SegmentedPicker;

// The welcome page's brand mark with its two shadows (a dark drop, the theme's glow), which reach
// `margin` past the mark's square.
class WelcomeMark final : public QWidget {
    Q_OBJECT

public:
    static constexpr int margin = 64;
    explicit WelcomeMark(OnboardingServices services, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OnboardingServices services_;
    QImage cache_;
    ColorScheme cachedScheme_ = ColorScheme::light;
    NotchTheme cachedTheme_ = NotchTheme::spectrum;
};

// Page 0: the brand mark, the name and the tagline.
class WelcomePage final : public QWidget {
    Q_OBJECT

public:
    explicit WelcomePage(OnboardingServices services, QWidget* parent = nullptr);

    SchemeLabel* tagline() const { return tagline_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTheme();

    OnboardingServices services_;
    QWidget* glowHolder_;
    WelcomeMark* mark_;
    SchemeLabel* tagline_;
};

// One way to open the notch: an icon, a heading and a sentence or two; a divider above all but the first.
class HowRow final : public QWidget {
    Q_OBJECT

public:
    static constexpr double dividerInset = 48;

    HowRow(const QString& symbol, const QString& title, const QString& detail, bool isFirst, QWidget* parent = nullptr);

    bool isFirst() const { return isFirst_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isFirst_;
};

// Page 1: where the notch lives, the demonstration, and the three ways to open it.
class ReachPage final : public QWidget {
    Q_OBJECT

public:
    explicit ReachPage(OnboardingServices services, QWidget* parent = nullptr);

    NotchDemo* demo() const { return demo_; }
    QList<HowRow*> rows() const { return rows_; }

private:
    NotchDemo* demo_;
    QList<HowRow*> rows_;
};

// Page 3: the six theme swatches and the appearance picker, written straight into the store.
class LookPage final : public QWidget {
    Q_OBJECT

public:
    explicit LookPage(OnboardingServices services, QWidget* parent = nullptr);

    const QList<NotchThemeSwatch*>& swatches() const { return swatches_; }
    SegmentedPicker* appearancePicker() const { return picker_; }
    int columns() const;

private:
    void showSelection();

    OnboardingServices services_;
    QList<NotchThemeSwatch*> swatches_;
    SegmentedPicker* picker_;
    QWidget* grid_;
};

// One read-only shortcut of the last page: the action's title and its key cap ("Not set" without one).
class ShortcutLine final : public QWidget {
    Q_OBJECT

public:
    static constexpr double dividerInset = 14;

    ShortcutLine(ShortcutAction action, bool isFirst, QWidget* parent = nullptr);

    ShortcutAction action() const { return action_; }
    bool isFirst() const { return isFirst_; }
    QString keyCap() const;
    void setKeyCap(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShortcutAction action_;
    bool isFirst_;
    SchemeLabel* title_;
    KeyCap* cap_;
};

// Page 4: setup done, the three global shortcuts as they are now, and the privacy note.
class ReadyPage final : public QWidget {
    Q_OBJECT

public:
    static QString privacyNote();

    explicit ReadyPage(OnboardingServices services, QWidget* parent = nullptr);

    const QList<ShortcutLine*>& lines() const { return lines_; }

private:
    void showCombos();

    OnboardingServices services_;
    QList<ShortcutLine*> lines_;
    QWidget* check_;
};
