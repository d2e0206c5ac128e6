#include "Core/MetadataGrid.h"

#include <QGridLayout>
#include <QList>
#include <QWidget>

#include <cmath>

namespace MetadataGrid {

const QList<Column>& columns()
{
    static const QList<Column> list{Column{10, std::numeric_limits<double>::infinity(), 24.0, Qt::AlignLeading},
                                    Column{10, std::numeric_limits<double>::infinity(), std::nullopt, Qt::AlignLeading}};
    return list;
}

void apply(QGridLayout* layout)
{
    const QList<Column>& cols = columns();
    if (cols.constFirst().spacing)
        layout->setHorizontalSpacing(static_cast<int>(std::lround(*cols.constFirst().spacing)));
    for (int i = 0; i < cols.size(); ++i) {
        layout->setColumnStretch(i, 1);
        layout->setColumnMinimumWidth(i, static_cast<int>(std::lround(cols[i].minimum)));
    }
}

void addCell(QGridLayout* layout, QWidget* cell)
{
    const int n = static_cast<int>(columns().size());
    int count = 0;
    for (int i = 0; i < layout->count(); ++i) {
        if (layout->itemAt(i)->widget())
            ++count;
    }
    // Cells ignore their natural width so both columns share the width equally.
    QSizePolicy policy = cell->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    cell->setSizePolicy(policy);
    // A row fills its column (so it starts at the column's leading edge); vertically it keeps its height.
    layout->addWidget(cell, count / n, count % n, Qt::AlignVCenter);
}

} // namespace MetadataGrid
