#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <optional>
#include <span>

class QPainter;

// Symbols by the names the views use ("pin.fill", "xmark.circle.fill"). One table maps each name to a
// freedesktop symbolic icon; the icon comes from the desktop's icon theme with Adwaita as fallback and is
// tinted to the colour the view asks for. A symbol "at N points" is sized like a glyph of an N-pixel font.
class Symbols {
public:
    struct Entry {
        const char* symbol;
        const char* icon;
        // Adwaita has no slashed or outlined variants: a slashed symbol gets a stroke across it, a hollow
        // one keeps only the rim of the filled icon.
        bool slashed = false;
        bool hollow = false;
    };

    static std::span<const Entry> table();
    static const Entry* entry(QStringView symbol);
    static std::optional<QString> iconName(QStringView symbol);

    // Makes the icon theme reachable: adds the system icon folders to the search path, picks Adwaita
    // when no theme is set (as under the offscreen platform) and makes it the fallback theme. Called by
    // render(); idempotent.
    static void ensureIconTheme();

    // Edge of the square box a symbol at `pointSize` occupies, in device-independent pixels.
    static double boxSize(double pointSize);

    // The symbol tinted in `color`, `boxSize(pointSize)` square at `devicePixelRatio`. Heavier weights
    // thicken the icon slightly. An unknown name or a missing icon gives a null image. Cached.
    static QImage render(QStringView symbol, double pointSize, QFont::Weight weight, const QColor& color,
                         qreal devicePixelRatio = 1.0);

    // The device pixels per logical pixel `painter` draws at, scaling included (rounded up to quarters),
    // so a symbol drawn into a scaled or redirected painter stays sharp.
    static qreal deviceScale(const QPainter& painter);

    // Draws the symbol centred on `centre`. Returns false when nothing could be drawn.
    static bool draw(QPainter& painter, const QPointF& centre, QStringView symbol, double pointSize,
                     QFont::Weight weight, const QColor& color);
};
