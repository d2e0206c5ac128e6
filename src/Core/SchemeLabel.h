#pragma once

#include "Core/Palette.h"

#include <QLabel>

// Plain text in one of the semantic tones of the scheme the label is drawn in, so it follows light and
// dark without a palette of its own. Wraps when asked; the text is never read as markup.
class SchemeLabel final : public QLabel {
    Q_OBJECT

public:
    SchemeLabel(const QString& text, const QFont& font, Palette::Semantic tone, QWidget* parent = nullptr);

    void setTone(Palette::Semantic tone);
    // A fixed colour pair instead of a tone (the orange conflict note).
    void setColor(ColorPair color);
    QColor currentColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette::Semantic tone_;
    std::optional<ColorPair> color_;
};
