/*
 * Lays out a fixed square tile beside a grid of cells, and paints the tile in three layers: fill,
 * artwork, border. The card places its two children by hand on each resize, while the grid's own
 * layout arranges the cells.
 */
#include "Modules/InspectorCard.h"

#include "Core/EffectiveScheme.h"
#include "Core/MetadataGrid.h"
#include "Core/MetadataRow.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"

#include <QGridLayout>
#include <QPainter>

// Reparenting the tile makes the card its owner, so it has to be a live widget that nobody else
// deletes.
InspectorCard::InspectorCard(QWidget* tile, QWidget* parent) : QWidget(parent), tile_(tile)
{
    setAttribute(Qt::WA_TranslucentBackground);
    tile_->setParent(this);
    tile_->setFixedSize(int(kTileSize), int(kTileSize));
    grid_ = new QWidget(this);
    grid_->setAttribute(Qt::WA_TranslucentBackground);
    layout_ = new QGridLayout(grid_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setVerticalSpacing(0);
    layout_->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    MetadataGrid::apply(layout_);
}

MetadataRow* InspectorCard::addCell(const InspectorCell& cell)
{
    auto* row = new MetadataRow(cell.label, cell.value, cell.emphasized);
    addWidget(row);
    return row;
}

void InspectorCard::addWidget(QWidget* cell)
{
    MetadataGrid::addCell(layout_, cell);
    cells_.append(cell);
}

void InspectorCard::resizeEvent(QResizeEvent*)
{
    constexpr int kSide = 16;
    constexpr int kTop = 14;
    tile_->move(kSide, kTop);
    // Tile plus a 16 gap: 16 + 92 + 16 puts the grid at 124, so a card 400 wide leaves it 400 -
    // 124 - 16 = 260. Narrower cards clamp at 0 instead of going negative.
    const int x = kSide + int(kTileSize) + 16;
    grid_->setGeometry(x, kTop, std::max(0, width() - x - kSide), std::max(0, height() - 2 * kTop));
}

InspectorTile::InspectorTile(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void InspectorTile::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = EffectiveScheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    // The plate and its rim, each a kept picture, with what goes inside between them.
    const PictureKey key{scheme, size()};
    // Scheme and size are what both pictures depend on. Anything else that comes to affect their
    // look has to join the key, or an old picture may be reused.
    plate_.paint(p, bounds, key,
                 [&](QPainter& q) { q.fillPath(RoundedRect::continuous(bounds, 12), Palette::restTint().on(scheme)); });
    if (paintInside) {
        // Saving the painter keeps pen, hints or transforms set by the callback from reaching the
        // border.
        p.save();
        paintInside(p, bounds);
        p.restore();
    }
    rim_.paint(p, bounds, key, [&](QPainter& q) {
        const double line = 0.75;
        q.setPen(QPen(scheme == ColorScheme::dark ? Palette::white(0.11) : Palette::black(0.085), line, Qt::SolidLine,
                      Qt::FlatCap, Qt::MiterJoin));
        q.setBrush(Qt::NoBrush);
        q.drawPath(RoundedRect::continuousInset(bounds, 12, line / 2));
    });
}
