/*
 * Connects an ImageInspector to the frame that InspectorToolView provides. The frame's hooks
 * become calls on the inspector, and the inspector's signals come back to rebuild the card, fade
 * in a late preview, change the well's text or refresh the recents. The view keeps no copy of the
 * image or its properties, so what it draws is read from the inspector at that moment.
 */
#include "Modules/ImageInfo/ImageInfoModuleView.h"

#include "Core/EmptyStateView.h"
#include "Core/Motion.h"
#include "Modules/ImageInfo/ImageInspector.h"
#include "Services/FileChooser.h"
#include "Utilities/FileSize.h"

#include <QPainter>

ImageInfoModuleView::ImageInfoModuleView(std::function<void()> onBack, ImageInspector& inspector,
                                         RecentThumbnails& thumbnails, SettingsStore& settings, PanelControl* panel,
                                         QWidget* parent)
    : InspectorToolView(VarekModule::imageInfo, std::move(onBack), kHeights, settings,
                        RecentFilesStrip::Options{QStringLiteral("photo"), true, false}, nullptr, &thumbnails,
                        &inspector.presence(), QStringLiteral("Choose an image…"), parent),
      inspector_(inspector), panel_(panel)
{
    // Full opacity is restored before the card is rebuilt; otherwise a fade begun for the previous
    // image's late preview could carry over to this one.
    connect(&inspector_, &ImageInspector::infoChanged, this, [this] {
        thumbnailOpacity_.jumpTo(1);
        fileChanged();
    });
    connect(&inspector_, &ImageInspector::thumbnailChanged, this, &ImageInfoModuleView::thumbnailArrived);
    // The tile is destroyed with its card while the animated value belongs to the view, so a step
    // of the fade may find the pointer null.
    thumbnailOpacity_.setOnChange([this] {
        if (tile_)
            tile_->update();
    });
    connect(&inspector_, &ImageInspector::rejectedChanged, this, &ImageInfoModuleView::updateWell);
    connect(&inspector_.recents(), &RecentFiles::itemsChanged, this, &ImageInfoModuleView::recentsChanged);
    // start() creates empty_ through makeWellContent(), and updateWell() writes to it, so the
    // order is fixed. The second call matters when the view opens while a rejection is still
    // showing.
    start();
    updateWell();
}

ImageInfoModuleView::~ImageInfoModuleView() = default;

QList<InspectorCell> ImageInfoModuleView::detailCells(const ImageInfo& info)
{
    QList<InspectorCell> cells;
    cells.append({QStringLiteral("Dimensions"), QStringLiteral("%1 × %2").arg(info.pixelWidth).arg(info.pixelHeight),
                  true});
    cells.append({QStringLiteral("Format"), info.format});
    cells.append({QStringLiteral("File Size"), formatFileSize(info.byteSize)});
    // From here on a property may be absent, and then it gets no cell, so the number of cells
    // varies from image to image.
    if (info.colorSpace)
        cells.append({QStringLiteral("Color Space"), *info.colorSpace});
    // A depth of 8 with alpha reads "8 bit + alpha". Without a known depth the alpha channel is
    // not mentioned at all.
    if (info.bitDepth)
        cells.append({QStringLiteral("Bit Depth"),
                      QStringLiteral("%1 bit").arg(*info.bitDepth) + (info.hasAlpha ? QStringLiteral(" + alpha") : QString())});
    // A stored resolution below 1, such as 0, is treated like a missing one.
    if (info.dpi && *info.dpi >= 1)
        cells.append({QStringLiteral("Resolution"), QStringLiteral("%1 DPI").arg(*info.dpi)});
    return cells;
}

bool ImageInfoModuleView::hasFile() const
{
    return inspector_.info().has_value();
}

QList<RecentFile> ImageInfoModuleView::recentItems() const
{
    return inspector_.recents().items();
}

QWidget* ImageInfoModuleView::makeWellContent()
{
    empty_ = new EmptyStateView(QStringLiteral("photo"), QStringLiteral("Drop an image here"));
    return empty_;
}

void ImageInfoModuleView::thumbnailArrived()
{
    // The card stays as it is; only its picture appears.
    thumbnailOpacity_.jumpTo(0);
    // The value normally rests at 1, so without the jump to 0 just before there would be nothing
    // to animate.
    thumbnailOpacity_.animateTo(1, Motion::quick());
    if (tile_)
        tile_->update();
}

void ImageInfoModuleView::updateWell()
{
    // The missing reader is a special case of a rejection, so it has to be tested first; after the
    // plain test it would never be reached. Once the notice ends, the last branch restores the
    // invitation.
    if (inspector_.rejected() && inspector_.readerUnavailable())
        empty_->setContent(QStringLiteral("exclamationmark.triangle"), QStringLiteral("Images can't be read"),
                           QStringLiteral("Quillbay's media support is missing; reinstall Quillbay"));
    else if (inspector_.rejected())
        empty_->setContent(QStringLiteral("exclamationmark.triangle"), QStringLiteral("That isn't an image"),
                           QStringLiteral("Try a PNG, JPEG, HEIC, TIFF or RAW file"));
    else
        empty_->setContent(QStringLiteral("photo"), QStringLiteral("Drop an image here"), std::nullopt);
}

QWidget* ImageInfoModuleView::makeCard()
{
    auto* tile = new InspectorTile;
    tile_ = tile;
    // The preview fits inside 5 points of margin, unclipped; without one the tile stays empty.
    tile->paintInside = [this](QPainter& p, const QRectF& bounds) {
        // Looked up at each paint, so a preview that arrives later needs a repaint and not a new
        // card.
        const QImage& image = inspector_.thumbnail();
        if (image.isNull())
            return;
        const QRectF room = bounds.adjusted(5, 5, -5, -5);
        // In bounds of 92 by 92 the room is 82 by 82. A 240 × 160 preview becomes 82 × 54.7 and is
        // centred with about 13.7 points free above and below. A picture smaller than the room is
        // enlarged to fit it.
        const QSizeF fitted = QSizeF(image.size()).scaled(room.size(), Qt::KeepAspectRatio);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(thumbnailOpacity_.value());
        p.drawImage(QRectF(room.center().x() - fitted.width() / 2, room.center().y() - fitted.height() / 2,
                           fitted.width(), fitted.height()),
                    image);
    };
    auto* card = new InspectorCard(tile);
    // Relies on info() being set: fileChanged() asks hasFile() before it calls this method.
    for (const InspectorCell& cell : detailCells(*inspector_.info()))
        card->addCell(cell);
    return card;
}

bool ImageInfoModuleView::drop(const std::optional<QUrl>& url)
{
    return inspector_.load(url);
}

void ImageInfoModuleView::choose()
{
    // The callback holds a guarded pointer to the inspector and nothing of the view, so a choice
    // made after the view has closed still loads. Without a path nothing changes and the current
    // image stays.
    QPointer<ImageInspector> inspector(&inspector_);
    FileChooser::pick(panel_, QStringLiteral("Choose an image to inspect."), {QStringLiteral("image")},
                      [inspector](std::optional<QString> path) {
                          if (path && inspector)
                              inspector->load(QUrl::fromLocalFile(*path));
                      });
}

void ImageInfoModuleView::clearFile()
{
    inspector_.clear();
}

void ImageInfoModuleView::openRecent(const RecentFile& item)
{
    inspector_.open(item);
}

void ImageInfoModuleView::removeRecent(const RecentFile& item)
{
    // The strip is not refreshed here; that is left to the itemsChanged connection made in the
    // constructor.
    inspector_.recents().remove(item);
}

void ImageInfoModuleView::clearRecents()
{
    inspector_.recents().clear();
}
