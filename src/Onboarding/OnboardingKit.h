#pragma once

#include "Core/Palette.h"

#include <QColor>
#include <QWidget>

class QVBoxLayout;
class SchemeLabel;

// The card the tour's pages group things on: a thin glass fill in a continuous rounded rectangle with a
// hairline edge. It adds no padding of its own.
class OnboardingCard : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 11;

    struct Look {
        QColor fill;
        QColor stroke;
        double strokeWidth;
    };
    static Look look(ColorScheme scheme);

    explicit OnboardingCard(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The heading of the reach, tool and look pages: a title over a subtitle that wraps as it needs.
class StepHeader final : public QWidget {
    Q_OBJECT

public:
    StepHeader(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;

private:
    SchemeLabel* title_;
    SchemeLabel* subtitle_;
};

// A divider at half opacity across the top of `widget`, starting `inset` from its leading edge.
void paintTopDivider(QWidget* widget, double inset);

// A plain text label in the onboarding's look (wraps and centres when asked).
SchemeLabel* onboardingLabel(const QString& text, double size, QFont::Weight weight, Palette::Semantic tone, bool centred = false,
                             bool wraps = false);
