#pragma once

#include "Core/AnimatedValue.h"
#include "Media/ImageInfo.h"
#include "Modules/InspectorCard.h"
#include "Modules/InspectorToolView.h"

#include <QPointer>

class PanelControl;
class EmptyStateView;
class ImageInspector;

// The Image info tool: a drop well with the rejection notice, then the card of the shown image: its
// preview on a tile and the grid of its properties, dimensions first. Recent images below, with
// thumbnails; choose and clear in the header. Every load is synchronous, so a drop answers with it.
class ImageInfoModuleView final : public InspectorToolView {
    Q_OBJECT

public:
    static constexpr Heights kHeights{154, 186};

    ImageInfoModuleView(std::function<void()> onBack, ImageInspector& inspector, RecentThumbnails& thumbnails,
                        SettingsStore& settings, PanelControl* panel = nullptr, QWidget* parent = nullptr);
    ~ImageInfoModuleView() override;

    // The grid's cells for `info`, in order.
    static QList<InspectorCell> detailCells(const ImageInfo& info);

    EmptyStateView* emptyState() const { return empty_; }
    QWidget* tile() const { return tile_; }

protected:
    bool hasFile() const override;
    QList<RecentFile> recentItems() const override;
    QWidget* makeWellContent() override;
    QWidget* makeCard() override;
    bool drop(const std::optional<QUrl>& url) override;
    void choose() override;
    void clearFile() override;
    void openRecent(const RecentFile& item) override;
    void removeRecent(const RecentFile& item) override;
    void clearRecents() override;

private:
    void updateWell();
    void thumbnailArrived();

    ImageInspector& inspector_;
    PanelControl* panel_;
    EmptyStateView* empty_ = nullptr;
    QPointer<QWidget> tile_;
    // A thumbnail made after the card was shown fades in on its own.
    Animated<double> thumbnailOpacity_{1};
};
