#pragma once

#include "Core/Palette.h"

#include <QFont>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

// What a kit button shows inside its padding: a size and a painter. Styles draw around it and never set
// its font or colour, so the user of a style builds the label (text, symbol, or anything painted).
class ButtonLabel {
public:
    using Painter = std::function<void(QPainter&, const QRectF&, ColorScheme)>;

    ButtonLabel() = default;
    ButtonLabel(QSizeF size, Painter paint) : size_(size), paint_(std::move(paint)) {}

    // One line of text.
    static ButtonLabel text(const QString& text, const QFont& font, const ColorPair& color);
    // A symbol at `pointSize`, centred in `frame` (its own box when empty).
    static ButtonLabel symbol(const QString& name, double pointSize, QFont::Weight weight, const ColorPair& color,
                              QSizeF frame = {});

    QSizeF size() const { return size_; }
    // The words a text label shows (what a screen reader reads); empty for any other label.
    const QString& words() const { return words_; }
    void paint(QPainter& painter, const QRectF& rect, ColorScheme scheme) const
    {
        if (paint_)
            paint_(painter, rect, scheme);
    }

private:
    QSizeF size_;
    Painter paint_;
    QString words_;
};
