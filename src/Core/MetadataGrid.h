#pragma once

#include <QList>
#include <QtGlobal>

#include <limits>
#include <optional>

class QGridLayout;
class QWidget;

// The two-column grid the inspectors lay their MetadataRows out in: two flexible columns sharing the
// width equally, at least 10 wide, 24 apart, cells aligned leading, filled left to right and then down.
namespace MetadataGrid {

struct Column {
    double minimum = 10;
    double maximum = std::numeric_limits<double>::infinity();
    std::optional<double> spacing; // to the next column; none = the layout's default
    Qt::Alignment alignment = Qt::AlignLeading;
};

// Built once on first use.
const QList<Column>& columns();

// Sets `layout`'s columns up as above.
void apply(QGridLayout* layout);
// Appends `cell` as the next cell (row-major).
void addCell(QGridLayout* layout, QWidget* cell);

} // namespace MetadataGrid
