#pragma once

#include "Core/AnimatedValue.h"
#include "Core/NotchTheme.h"
#include "Modules/ModuleBadge.h"
#include "Platform/Appearance.h"
#include "Services/VarekModule.h"

#include <QFont>
#include <QList>
#include <QRectF>

#include <functional>
#include <optional>

class QPainter;

// One tile of the tool strip: a pure look from its inputs, the two amounts that animate (hover and
// active, both Motion::snap) and the painter. The strip owns the tiles, routes the pointer to them and
// paints them itself, so that plates, glows and badges may reach past a tile's column.
class ModuleTile {
public:
    ModuleTile(VarekModule module, std::function<void()> changed);

    VarekModule module() const { return module_; }
    bool isHovering() const { return hovering_; }
    bool isActive() const { return active_; }
    void setHovering(bool hovering);
    void setActive(bool active);
    double hoverAmount() const { return hover_.value(); }
    double activeAmount() const { return activeAmount_.value(); }

    // Over 0.5 the tile is a full tile; 0.5 itself is still the peek form.
    static bool isOpenForm(double openness) { return openness > 0.5; }
    // The label's column: 82 wide in the open form (plate, spacing and title), 22 × 14 in the peek form.
    static QSizeF labelSize(double openness);
    static QSizeF glyphBox(double openness);
    static double spacing(double openness) { return openness * 4 + 6; }

    struct Inputs {
        ColorScheme scheme = ColorScheme::dark;
        NotchTheme theme = NotchTheme::spectrum;
        double openness = 1;
        double peekOpacity = 0.42;
        double hover = 0;  // 0 … 1; counts only in the open form
        double active = 0; // 0 … 1; counts only in the open form
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Look {
        bool openForm;
        QSizeF box;
        double plateOpacity; // the whole plate, strokes and shadow: the openness
        QColor restFill;     // resting or hovered tint, shown at 1 − activeAmount
        QList<QColor> activeColors; // the active gradient, top-leading to bottom-trailing
        double activeAmount;
        double themeStrokeOpacity;
        double innerBorderOpacity;
        double shadowOpacity;
        QColor glow;
        double glyphSize;
        QColor glyph;
        QColor title;
        double scale;
        QColor ring;
    };
    static Look look(const Inputs& in);
    // The theme's colours for the scheme, colour i at b × (1 − 0.55 × i / (n − 1)), b 0.62 dark, 0.4 light.
    static QList<QColor> activeFillColors(NotchTheme theme, ColorScheme scheme);

    struct BadgeLook {
        QRectF rect; // in the same coordinates as the glyph box it was placed on
        bool capsule;
        QString text;
        QFont font;
        QColor fill;
        QColor ring;
    };
    static BadgeLook badgeLook(const ModuleBadge& badge, bool openForm, const QRectF& box, const QColor& ring);

    // How far a label's drawing reaches beyond its column: the plate's glow above and beside it, the
    // title's room, the badge and the hover scale.
    static constexpr double kOverhang = 28;

    // The drawing without its texts, and the texts: text blends onto an opaque panel otherwise than onto
    // a clear picture, so a kept picture holds the shapes only.
    enum Parts : quint8 { shapes = 1, texts = 2, everything = 3 };
    // Paints the label into `column` (a rect of labelSize()).
    void paint(QPainter& painter, const QRectF& column, const Inputs& in, const std::optional<ModuleBadge>& badge,
               qreal devicePixelRatio, Parts parts = everything) const;

private:
    static void paintPlate(QPainter& p, const QRectF& box, const Inputs& in, const Look& l, qreal devicePixelRatio);
    static void paintBadge(QPainter& p, const BadgeLook& b, Parts parts);

    VarekModule module_;
    bool hovering_ = false;
    bool active_ = false;
    Animated<double> hover_{0};
    Animated<double> activeAmount_{0};
};
