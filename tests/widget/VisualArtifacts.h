/*
 * Draws widgets off screen at 2× and arranges the results in labelled sheets saved as PNG files. A
 * test calls grab() for each state, adds the images to a Sheet by row, and finally saves the
 * sheet, which composes the grid and writes it to the shared folder. Everything is inline, so
 * several test files can include it.
 */
#pragma once

#include "Core/EffectiveScheme.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <vector>

// Renders the widget suite leaves for reviewers under <build>/artifacts/visual/.
namespace VisualArtifacts {

// QB_BINARY_DIR has to be defined by the build as a string literal, since it is joined to the path
// at compile time. mkpath also creates missing parents and accepts a folder that already exists.
inline QString folder()
{
    const QString dir = QStringLiteral(QB_BINARY_DIR "/artifacts/visual");
    QDir().mkpath(dir);
    return dir;
}

// `name` comes without an extension. Saving under the same name again replaces the earlier
// picture.
inline void save(const QImage& image, const QString& name)
{
    image.save(QDir(folder()).filePath(name + QStringLiteral(".png")), "PNG");
}

// What the panel's glass looks like behind controls, so renders show them in place.
inline QColor backdrop(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0.09f, 0.085f, 0.1f) : QColor::fromRgbF(0.95f, 0.945f, 0.955f);
}

// `widget` (shown or not) drawn at 2× over the backdrop of `scheme`, with `margin` points around it.
inline QImage grab(QWidget* widget, ColorScheme scheme, int margin = 8)
{
    // The override stays on the widget after the call, so it keeps this scheme until another is
    // set.
    EffectiveScheme::setOverride(widget, scheme);
    // A 54 by 22 widget with the default margin gives 70 by 38 points, or 140 by 76 pixels.
    const QSize size = widget->size() + QSize(2 * margin, 2 * margin);
    QImage img(size * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    img.fill(backdrop(scheme));
    // DrawChildren without DrawWindowBackground leaves out the widget's own window background, so
    // the backdrop shows through.
    widget->render(&img, QPoint(margin, margin), QRegion(), QWidget::DrawChildren);
    return img;
}

// Labelled cells in a grid: one row per scheme, one column per state.
class Sheet {
public:
    // Rows are created on demand, and a column is simply the order of adding. States have to be
    // added in the same order in each row to line up.
    void add(int row, const QString& label, const QImage& cell)
    {
        if (static_cast<int>(rows_.size()) <= row)
            rows_.resize(row + 1);
        rows_[row].push_back({label, cell});
    }

    QImage compose() const
    {
        const int labelHeight = 16;
        int cellW = 0, cellH = 0, columns = 0;
        for (const auto& row : rows_) {
            columns = std::max(columns, static_cast<int>(row.size()));
            for (const auto& c : row) {
                // Converts pixels to points: a 140 pixel image at 2× counts as 70. The largest
                // cell sets the size for the whole grid.
                cellW = std::max(cellW, static_cast<int>(c.image.width() / c.image.devicePixelRatio()));
                cellH = std::max(cellH, static_cast<int>(c.image.height() / c.image.devicePixelRatio()));
            }
        }
        const int pad = 10;
        // Three columns and one row of 70 by 38 cells give 3 * 80 + 10 = 250 by 64 + 10 = 74
        // points, then doubled to pixels. An empty sheet still gives a small blank square made of
        // padding.
        QImage out(QSize(columns * (cellW + pad) + pad, static_cast<int>(rows_.size()) * (cellH + labelHeight + pad) + pad) * 2,
                   QImage::Format_ARGB32_Premultiplied);
        out.setDevicePixelRatio(2);
        out.fill(QColor(128, 128, 132));
        QPainter p(&out);
        QFont f(QStringLiteral("Inter"));
        f.setPixelSize(10);
        p.setFont(f);
        for (size_t r = 0; r < rows_.size(); ++r) {
            // Uses each row's own length, so a shorter row leaves blank space at its end.
            for (size_t c = 0; c < rows_[r].size(); ++c) {
                const int x = pad + static_cast<int>(c) * (cellW + pad);
                const int y = pad + static_cast<int>(r) * (cellH + labelHeight + pad);
                p.setPen(Qt::white);
                p.drawText(QRect(x, y, cellW, labelHeight), Qt::AlignLeft | Qt::AlignVCenter, rows_[r][c].label);
                p.drawImage(QPointF(x, y + labelHeight), rows_[r][c].image);
            }
        }
        return out;
    }

    // The namespace has to be spelled out, because inside the class this member hides the free
    // function of the same name.
    void save(const QString& name) const { VisualArtifacts::save(compose(), name); }

private:
    struct Cell {
        QString label;
        QImage image;
    };
    std::vector<std::vector<Cell>> rows_;
};

} // namespace VisualArtifacts
