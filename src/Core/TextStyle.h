#pragma once

#include "Platform/Appearance.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// A text look: font (with its letter spacing), colour and case.
struct TextStyle {
    QFont font;
    QColor color;
    bool upperCase = false;

    QString apply(const QString& text) const { return upperCase ? text.toUpper() : text; }
    QSizeF size(const QString& text) const;
    // Draws `text` (case applied) in `rect` with Qt alignment/text `flags`.
    void draw(QPainter& painter, const QRectF& rect, int flags, const QString& text) const;
};

// Section labels: Theme::Font::sectionLabel spaced 0.6, upper case, in the secondary tone (faint:
// white 0.5 / black 0.58). "Favorites" shows as FAVORITES.
TextStyle sectionLabelStyle(ColorScheme scheme);
