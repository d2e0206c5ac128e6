#pragma once

#include "Core/AnimatedValue.h"
#include "Modules/Assets/ShelfItem.h"

#include <QAbstractButton>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <functional>

class FileDropTarget;
class PanelControl;
class DropOutline;
class AssetShelfService;
class AudioPreviewService;
class DropWell;
class EmptyStateView;
class GlyphButton;
class ModuleChrome;
class PlayBadge;
class QLabel;
class QMimeData;
class QScrollArea;
class SettingsStore;
class SymbolButton;
class Workspace;

class AssetsModuleView;

// One staged file on the shelf's grid: the preview (thumbnail or the file's icon) over a faint plate,
// the name below, a remove badge under the pointer, a play badge for audio, and the theme's ring while
// it plays. Double click opens; dragging hands the file to another application.
class AssetTile final : public QWidget {
    Q_OBJECT

public:
    static constexpr double kWidth = 84;
    static constexpr double kPlate = 62;
    // Room above the plate for the remove badge, which sits 5 points out of the plate's corner.
    static constexpr double kTopRoom = 5;
    static constexpr double kHeight = kTopRoom + 84;

    struct MenuEntry {
        enum class Action { togglePlayback, open, reveal, separator, remove };
        Action action;
        QString title;
        bool destructive = false;
    };
    // The context menu for an item of this kind.
    static QList<MenuEntry> menuEntries(bool isAudio, bool isPlaying);
    // What a drag out of the shelf carries for the file at `path`: nothing when it has gone.
    static QMimeData* dragData(const QString& path, bool gone);
    // A target that chose "move" would take the staged file away from the path the shelf keeps.
    static constexpr Qt::DropActions kDragActions = Qt::CopyAction | Qt::LinkAction;

    AssetTile(const ShelfItem& item, AssetsModuleView& view, QWidget* parent = nullptr);

    const ShelfItem& item() const { return item_; }
    void setItem(const ShelfItem& item);
    bool isHovering() const { return hovering_; }
    bool isPlaying() const;
    bool showsPlayback() const;
    double scale() const { return scale_.value(); }
    PlayBadge* playBadge() const { return badge_; }
    QAbstractButton* removeBadge() const;
    // The 56-point image a drag shows.
    QPixmap dragPixmap() const;
    // What a drag from this tile hands over now: nothing once the file was seen gone (a press looks).
    QMimeData* dragContents() const;
    // Runs one entry of the context menu, as choosing it would.
    void perform(MenuEntry::Action action);

    void refresh();
    // The shelf saw the file again: a folder loses the play badge and gets a folder's icon.
    void presenceChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRectF plateRect() const;
    void drawPreview(QPainter& p, const QRectF& plate, double size) const;
    void startDrag();
    void makeBadge();

    ShelfItem item_;
    AssetsModuleView& view_;
    bool isAudio_;
    bool hovering_ = false;
    bool hoveringBadge_ = false;
    Animated<double> scale_{1};
    Animated<double> hover_{0};
    Animated<double> playing_{0};
    PlayBadge* badge_ = nullptr;
    QAbstractButton* remove_ = nullptr;
    QPoint pressPos_;
    bool pressed_ = false;
    mutable QIcon icon_;
    mutable bool iconLoaded_ = false;
};

// The Assets tool: the shelf's staged files as a grid of tiles, or a drop well while it is empty; the
// count and "clear" in the header; files dropped anywhere on it are staged.
class AssetsModuleView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kColumns = 6;
    static constexpr double kColumnSpacing = 8;
    static constexpr double kRowSpacing = 10;

    struct Services {
        AssetShelfService& shelf;
        AudioPreviewService& preview;
        Workspace& workspace;
        SettingsStore& settings;
        // The panel held open under a tile's drag; none in tests.
        PanelControl* panel = nullptr;
    };

    AssetsModuleView(std::function<void()> onBack, const Services& services, QWidget* parent = nullptr);
    ~AssetsModuleView() override;

    // The grid's height for `count` items (158 for none), before the frame's 106.
    static double shelfHeight(qsizetype count);

    AssetShelfService& shelf() const { return services_.shelf; }
    AudioPreviewService& preview() const { return services_.preview; }
    Workspace& workspace() const { return services_.workspace; }
    SettingsStore& settings() const { return services_.settings; }

    ModuleChrome* chrome() const { return chrome_; }
    DropWell* dropWell() const { return well_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // The tiles that exist, in shelf order: those of the rows in view and a few either side.
    QList<AssetTile*> tiles() const;
    AssetTile* tile(const QUuid& id) const { return tiles_.value(id); }
    GlyphButton* clearButton() const { return clear_; }
    QLabel* countLabel() const { return count_; }
    bool isTargeted() const;

    // A tile's drag is running: the grid is not rebuilt under it until it ends.
    void setDragging(bool dragging);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void layoutContent();
    void layoutGrid();
    // Makes the tiles of the rows in view (and a few either side) and drops the others.
    void placeTiles();
    void publish();

    Services services_;
    ModuleChrome* chrome_;
    QWidget* content_;
    DropWell* well_;
    EmptyStateView* empty_;
    QScrollArea* scroll_;
    QWidget* grid_;
    DropOutline* outline_;
    QWidget* actions_;
    QLabel* count_;
    GlyphButton* clear_;
    QHash<QUuid, QPointer<AssetTile>> tiles_;  // the tiles that exist: those near the view
    QList<QUuid> order_;                       // their items, in shelf order
    FileDropTarget* dropTarget_;
    bool dragging_ = false;
    bool rebuildPending_ = false;
};
