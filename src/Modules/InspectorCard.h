#pragma once

#include "Core/AnimatedValue.h"
#include "Core/PaintCache.h"
#include "Platform/Appearance.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class MetadataRow;
class QGridLayout;

// One label and value of an inspector's grid.
struct InspectorCell {
    QString label;
    QString value;
    bool emphasized = false;
    friend bool operator==(const InspectorCell&, const InspectorCell&) = default;
};

// The card of a shown file: a 92-point tile on the leading side and a two-column grid of cells beside
// it, inset 16 at the sides and 14 above and below. The first cell may be a widget of the tool's own.
class InspectorCard final : public QWidget {
    Q_OBJECT

public:
    // `tile` is owned from then on.
    explicit InspectorCard(QWidget* tile, QWidget* parent = nullptr);

    // Adds the cell as the grid's next one and returns its row.
    MetadataRow* addCell(const InspectorCell& cell);
    // Adds any widget as the next cell.
    void addWidget(QWidget* cell);
    QList<QWidget*> cells() const { return cells_; }
    QWidget* tile() const { return tile_; }

    static constexpr double kTileSize = 92;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* tile_;
    QWidget* grid_;
    QGridLayout* layout_;
    QList<QWidget*> cells_;
};

// The rounded tile behind an inspector card's artwork: a faint fill and a thin border. `paintInside`
// draws what goes between the two.
class InspectorTile : public QWidget {
    Q_OBJECT

public:
    explicit InspectorTile(QWidget* parent = nullptr);
    std::function<void(QPainter&, const QRectF&)> paintInside;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct PictureKey {
        ColorScheme scheme;
        QSize size;
        friend bool operator==(const PictureKey&, const PictureKey&) = default;
    };
    PaintCache<PictureKey> plate_;
    PaintCache<PictureKey> rim_;
};
