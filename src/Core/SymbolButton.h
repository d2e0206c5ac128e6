#pragma once

#include "Core/AnimatedValue.h"
#include "Core/Palette.h"

#include <QAbstractButton>

// A plain button that is just a symbol (the search field's clear button, a row's copy button). It can be
// revealed and concealed with a fade; concealed, it is transparent and lets clicks through.
class SymbolButton final : public QAbstractButton {
    Q_OBJECT

public:
    SymbolButton(const QString& symbol, double pointSize, QFont::Weight weight, ColorPair color,
                 QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);

    bool isRevealed() const { return revealed_; }
    // Shows or hides the button, animated with `animation` (none: at once).
    void setRevealed(bool revealed, const std::optional<Motion::Animation>& animation);
    double opacity() const { return opacity_.value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    double pointSize_;
    QFont::Weight weight_;
    ColorPair color_;
    bool revealed_ = true;
    Animated<double> opacity_{1};
};
