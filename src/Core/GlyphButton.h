#pragma once

#include "Core/KitButton.h"
#include "Core/NotchTheme.h"

#include <functional>

class KitPreferences;

// The round 22-point icon button of the tool views: a 10.5-point semibold symbol that brightens under
// the pointer on a circle of the hover tint, with a glow in the panel theme's colour. A destructive button
// turns red under the pointer and has no glow; at rest it looks like any other.
class GlyphButton final : public KitButton {
    Q_OBJECT

public:
    GlyphButton(const QString& symbol, const QString& help, bool isDestructive, std::function<void()> action,
                QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    bool isDestructive() const { return destructive_; }

    // The preferences whose panel theme colours the glow; KitPreferences::shared() unless set.
    void setSettings(KitPreferences* settings);

    struct Look {
        QColor glyph;
        QColor glow;       // opacity included: 0.45 hovered and not destructive, else 0
        double glowRadius; // 6
        QColor tint;       // the hover tint, faded by the hover amount
    };
    static Look look(ColorScheme scheme, double hover, bool isDestructive, const QColor& themeGlow);
    Look currentLook() const;

    static constexpr double kSize = 22;
    static constexpr double kGlyphSize = 10.5;

    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitPreferences& settings() const;

    QString symbol_;
    bool destructive_;
    KitPreferences* settings_ = nullptr;
    mutable bool watching_ = false;
};
