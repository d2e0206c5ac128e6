/*
 * Drives the shelf's view against a fake shelf, with real files in a temporary folder and recorded
 * calls for opening, revealing and holding the panel. Tests stage files, fetch tiles from the view
 * and act on them with mouse events, menu actions or drops, then compare the shelf, the fakes and
 * the height the view publishes. The view is built on first use, so whatever it takes at
 * construction must be set before that. Work that finishes later is awaited with env.settle() or
 * drainEvents() before results are read. Tiles can be deleted by those calls, so a tile pointer
 * must not be used after its item has gone.
 */
#include "Core/DropWell.h"
#include "Core/EffectiveScheme.h"
#include "Core/GlyphButton.h"
#include "Core/Motion.h"
#include "Core/PlayBadge.h"
#include "KitTestSupport.h"
#include "MemoryDefaults.h"
#include "Platform/Facility.h"
#include "Modules/Assets/AssetsModuleView.h"
#include "Modules/ModuleChrome.h"
#include "Modules/ModuleHeightKey.h"
#include "RecordingPanel.h"
#include "Services/PanelControl.h"
#include "Services/SettingsStore.h"
#include "support/FakeShelf.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Members are built in the order of declaration and destroyed in reverse, and that order matters:
// settings is built on defaults, env on settings, and the view on both.
class AssetsViewTest : public ::testing::Test {
protected:
    AssetsViewTest() : settings(defaults) {}

    QString makeFile(const QString& name)
    {
        const QString path = files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return path;
    }
    // Creates the files and adds them in one call. serial_ keeps counting between calls, so names
    // never repeat within a test: stage(2) and then stage(1) give f0-0, f1-1 and f2-0. A repeated
    // path could not be relied on to add another item.
    void stage(int count, const QString& suffix = QStringLiteral(".txt"))
    {
        QList<QUrl> urls;
        for (int i = 0; i < count; ++i)
            urls.append(QUrl::fromLocalFile(makeFile(QStringLiteral("f%1-%2%3").arg(serial_++).arg(i).arg(suffix))));
        env.shelf().add(urls);
    }
    // Builds the view on the first call and returns the same one afterwards. Files staged before
    // that call are found at construction, later ones must arrive as changes, and the tests use
    // both ways.
    AssetsModuleView& view()
    {
        if (!view_) {
            view_ = std::make_unique<AssetsModuleView>(
                [] {}, AssetsModuleView::Services{env.shelf(), env.preview, env.workspace, settings, panel_});
            // Set before show(), so the view is never painted in the scheme of the machine running
            // the test.
            EffectiveScheme::setOverride(view_.get(), ColorScheme::dark);
            view_->resize(640, 336);
            view_->show();
        }
        return *view_;
    }
    // -1 stands for no published height, so a view that publishes nothing fails the comparison
    // with a real height.
    double published() { return ModuleHeightKey::merged(&view()).value_or(-1); }
    // Sends the enter event before the drop, as a real drag does, both straight to the widget. The
    // events do not take over the data, so the caller keeps it and may send it twice.
    static void sendDrop(QWidget* target, QMimeData* data)
    {
        const QPointF at = QRectF(target->rect()).center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
    }

    ScopedClock installClock{&env.clock};
    Motion::ScopedInstant instant;
    MemoryDefaults defaults;
    SettingsStore settings;
    FakeShelf env{settings};
    QTemporaryDir files;
    // The panel a tile drag holds open; none unless a test sets one before the view is made.
    PanelControl* panel_ = nullptr;
    // Declared after env and settings and so destroyed before them, while the services it was
    // given still exist.
    std::unique_ptr<AssetsModuleView> view_;
    int serial_ = 0;
};

} // namespace

TEST_F(AssetsViewTest, EmptyShelfShowsTheWellAndNoHeaderActions)
{
    view();
    // isVisibleTo() asks whether the widget would show if the view did, so the answer does not
    // depend on the state of the window.
    EXPECT_TRUE(view().dropWell()->isVisibleTo(&view()));
    EXPECT_FALSE(view().scrollArea()->isVisibleTo(&view()));
    EXPECT_FALSE(view().clearButton()->isVisibleTo(&view()));
    EXPECT_FALSE(view().countLabel()->isVisibleTo(&view()));
    EXPECT_EQ(published(), 264);
}

TEST_F(AssetsViewTest, TheGridGrowsByRowsAndTheHeaderCounts)
{
    const struct {
        int total;
        // Six tiles fill one row, and the seventh starts a second: 214 + 84 + 10 = 308. Thirteen
        // need a third row, which would make 402, but the height stops at 336 and the grid scrolls
        // instead. Twenty stay at 336 as well.
        double height;
    } steps[] = {{6, 214}, {7, 308}, {13, 336}, {20, 336}};
    int staged = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.total);
        // Stages just the difference, so the shelf grows by 6, 1, 6 and 7 files and the same view
        // must follow each change.
        stage(s.total - staged);
        staged = s.total;
        ASSERT_EQ(view().tiles().size(), s.total);
        EXPECT_EQ(published(), s.height);
        EXPECT_EQ(view().countLabel()->text(), QString::number(s.total));
        EXPECT_TRUE(view().clearButton()->isVisibleTo(&view()));
    }
    // Newest first, six to a row, 84 + 8 apart across and 84 + 10 down.
    const QList<AssetTile*> tiles = view().tiles();
    EXPECT_EQ(tiles.first()->item().id, env.shelf().items().first().id);
    EXPECT_EQ(tiles.at(1)->x() - tiles.at(0)->x(), 92);
    // Index 6 is the first tile of the second row, so it lines up with index 0.
    EXPECT_EQ(tiles.at(6)->x(), tiles.at(0)->x());
    EXPECT_EQ(tiles.at(6)->y() - tiles.at(0)->y(), 94);
    EXPECT_GT(view().scrollArea()->widget()->height(), view().scrollArea()->height()); // it scrolls

    // A tile keeps its widget when others come and go.
    QPointer<AssetTile> kept = tiles.at(3);
    env.shelf().remove(tiles.at(0)->item());
    drainEvents();
    // Compares pointers, not items: the second tile must move up as the same widget once the first
    // is removed.
    EXPECT_EQ(view().tiles().first(), tiles.at(1));
    EXPECT_TRUE(kept);

    view().clearButton()->click();
    drainEvents();
    EXPECT_TRUE(view().tiles().isEmpty());
    EXPECT_TRUE(view().dropWell()->isVisibleTo(&view()));
    // Back to the height of the empty shelf, which is taller than a single row of tiles.
    EXPECT_EQ(published(), 264);
}

TEST_F(AssetsViewTest, DoubleClickOpensAndASingleClickDoesNothing)
{
    stage(1);
    AssetTile* tile = view().tiles().first();
    // Without a thumbnail the file's icon shows, looked up once however often the tile paints.
    tile->grab();
    tile->grab();
    // The list holds the path once after two paints; a lookup on every paint would add it twice.
    EXPECT_EQ(env.workspace.iconsAsked, QStringList{tile->item().path});
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_TRUE(env.workspace.opened.isEmpty());
    QTest::mouseDClick(tile, Qt::LeftButton, {}, QPoint(40, 40));
    env.settle();
    ASSERT_EQ(env.workspace.opened.size(), 1);
    EXPECT_EQ(env.workspace.opened.first(), QUrl::fromLocalFile(tile->item().path));
    // Opening a file leaves it on the shelf.
    EXPECT_EQ(env.shelf().items().size(), 1);
}

TEST_F(AssetsViewTest, TheContextMenuFollowsTheKindAndThePreview)
{
    auto titles = [](bool audio, bool playing) {
        QStringList out;
        for (const auto& e : AssetTile::menuEntries(audio, playing))
            out.append(e.title);
        return out;
    };
    // Built from the two flags alone, without a tile. Audio puts a playback entry in front, and
    // that entry changes from "Play" to "Stop" while the file plays; the rest stays the same.
    EXPECT_EQ(titles(false, false), (QStringList{"Open", "Show in File Manager", "", "Remove from Shelf"}));
    EXPECT_EQ(titles(true, false), (QStringList{"Play", "Open", "Show in File Manager", "", "Remove from Shelf"}));
    EXPECT_EQ(titles(true, true).first(), QStringLiteral("Stop"));
    EXPECT_TRUE(AssetTile::menuEntries(false, false).last().destructive);

    stage(1, QStringLiteral(".wav"));
    stage(1, QStringLiteral(".png"));
    // The newest file comes first, so the image staged last is at 0 and the audio file at 1.
    AssetTile* image = view().tiles().at(0);
    AssetTile* audio = view().tiles().at(1);
    EXPECT_EQ(image->playBadge(), nullptr);
    ASSERT_NE(audio->playBadge(), nullptr);
    EXPECT_FALSE(audio->playBadge()->isBadgeVisible());

    // perform() runs a menu action directly, since an open menu would wait for input.
    audio->perform(AssetTile::MenuEntry::Action::togglePlayback);
    EXPECT_EQ(env.preview.playingPath(), audio->item().path);
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_TRUE(audio->playBadge()->isBadgeVisible()); // playing shows the badge without hover
    audio->perform(AssetTile::MenuEntry::Action::reveal);
    env.settle();
    EXPECT_EQ(env.workspace.revealed, QStringList{audio->item().path});
    audio->perform(AssetTile::MenuEntry::Action::remove);
    drainEvents();
    // Removing the file that is playing must also stop the preview. The audio tile is not touched
    // again after its removal.
    EXPECT_EQ(env.preview.playingPath(), std::nullopt);
    EXPECT_EQ(view().tiles().size(), 1);
}

TEST_F(AssetsViewTest, HoverEnlargesAndShowsTheRemoveBadge)
{
    stage(1, QStringLiteral(".wav"));
    AssetTile* tile = view().tiles().first();
    EXPECT_EQ(tile->scale(), 1.0);
    hover(tile, true);
    EXPECT_DOUBLE_EQ(tile->scale(), 1.04);
    EXPECT_TRUE(tile->playBadge()->isBadgeVisible());
    // Without hover the badge may let the mouse through to the tile; under hover it has to take
    // clicks itself, or the next click would not remove the file.
    EXPECT_FALSE(tile->removeBadge()->testAttribute(Qt::WA_TransparentForMouseEvents));
    tile->removeBadge()->click();
    drainEvents();
    EXPECT_TRUE(env.shelf().items().isEmpty());
}

TEST_F(AssetsViewTest, TheDragCarriesTheFileForCopyOrLinkOnly)
{
    // The space in the name is deliberate: the URL must carry it as %20, and an unencoded path
    // would fail the comparisons. The file is not on disk yet, so dragData() has to work from the
    // path alone.
    const QString path = files.filePath(QStringLiteral("a b.png"));
    std::unique_ptr<QMimeData> data(AssetTile::dragData(path, false));
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(data->urls().first(), QUrl::fromLocalFile(path));
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")),
              "copy\n" + QUrl::fromLocalFile(path).toEncoded());
    // Only the start is compared, as lines of a URI list end with a line break.
    EXPECT_TRUE(data->data(QStringLiteral("text/uri-list")).startsWith(QUrl::fromLocalFile(path).toEncoded()));
    EXPECT_EQ(AssetTile::kDragActions, Qt::CopyAction | Qt::LinkAction);
    // A move would allow the receiver to take the file away from its folder, while the shelf only
    // refers to it.
    EXPECT_FALSE(AssetTile::kDragActions.testFlag(Qt::MoveAction));

    // The drag image is 56 points and shows the thumbnail once it is there.
    makeFile(QStringLiteral("a b.png"));
    // Registered before the file is added, so the thumbnail is there when the shelf asks for it.
    env.thumbnailer.images.insert(path, FakeThumbnailer::solid(Qt::red, {120, 120}));
    env.shelf().add({QUrl::fromLocalFile(path)});
    env.settle();
    const QPixmap pixmap = view().tiles().first()->dragPixmap();
    // Measured in device-independent units, so the size holds at any screen scale; the 120 by 120
    // image has to be scaled down to 56.
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(56, 56));
    EXPECT_EQ(pixmap.toImage().pixelColor(28, 28), QColor(Qt::red));
}

TEST_F(AssetsViewTest, AFileDeletedAfterItWasStagedGivesAnEmptyDrag)
{
    const QString kept = makeFile(QStringLiteral("kept.png"));
    const QString gone = makeFile(QStringLiteral("gone.png"));
    env.shelf().add({QUrl::fromLocalFile(kept), QUrl::fromLocalFile(gone)});
    env.settle();
    // Of two files added together the later one comes first, so "gone" is at 0. The ASSERT below
    // guards this order, on which the rest of the test relies.
    AssetTile* goneTile = view().tiles().at(0);
    AssetTile* keptTile = view().tiles().at(1);
    ASSERT_EQ(goneTile->item().path, gone);
    env.settle();
    QFile::remove(gone);
    // The press that starts a drag has the file looked at again.
    for (AssetTile* tile : {goneTile, keptTile}) {
        // Press and release at the same point start no drag; they just trigger the new look at the
        // file, whose result is ready after settle().
        QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(40, 40));
        QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(40, 40));
    }
    env.settle();
    // The caller owns the returned data. For the deleted file it has no formats at all, so a
    // target is offered nothing, while the other tile still carries its URL.
    const std::unique_ptr<QMimeData> empty(goneTile->dragContents());
    EXPECT_TRUE(empty->formats().isEmpty());
    const std::unique_ptr<QMimeData> full(keptTile->dragContents());
    EXPECT_EQ(full->urls(), QList<QUrl>{QUrl::fromLocalFile(kept)});
}

TEST_F(AssetsViewTest, FilesDroppedOnTheToolAreStagedAndTheDropIsAccepted)
{
    const QString a = makeFile(QStringLiteral("a.txt"));
    auto* data = new QMimeData;
    // One of the two paths does not exist. It is skipped without spoiling the drop, which leaves
    // one item on the shelf.
    data->setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(files.filePath(QStringLiteral("missing")))});
    sendDrop(&view(), data);
    EXPECT_EQ(env.shelf().items().size(), 1);
    EXPECT_FALSE(view().isTargeted());
    // A drop of nothing new is still accepted.
    sendDrop(&view(), data);
    EXPECT_EQ(env.shelf().items().size(), 1);
    delete data;
}

TEST_F(AssetsViewTest, ARunningDragKeepsItsTileAndHoldsThePanelOpen)
{
    RecordingPanel panel;
    // Has to come before the first view() call, because the panel is handed over once, when the
    // view is built.
    panel_ = &panel;
    stage(2);
    QPointer<AssetTile> dragged = view().tiles().at(0);
    view().setDragging(true);
    // The item leaves the shelf at once, but its tile has to outlive the drag, since the drag
    // started from that widget.
    env.shelf().remove(dragged->item());
    drainEvents();
    EXPECT_TRUE(dragged); // not destroyed under its own drag
    view().setDragging(false);
    // Outside an event loop, sendPostedEvents() does not deliver deferred deletions unless they
    // are asked for by type, so the tile would otherwise seem to survive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dragged);
    EXPECT_EQ(view().tiles().size(), 1);
    // One hold and one release, in this order: a missing release would keep the panel open after
    // the drag.
    EXPECT_EQ(panel.log(), (QStringList{"hold 1", "release 0"}));
}

// A long shelf: the grid has tiles for the rows near the view only, and follows a scroll to the far end.
TEST_F(AssetsViewTest, ALongShelfBuildsOnlyTheTilesNearTheView)
{
    stage(3000);
    env.settle();
    view();
    drainEvents();
    const QList<ShelfItem>& items = env.shelf().items();
    QList<AssetTile*> tiles = view().tiles();
    ASSERT_FALSE(tiles.isEmpty());
    // The view is 336 high and a row takes 94, so fewer than four rows show at once. Eight rows
    // leave room for some beyond the edges while still ruling out tiles for 3000 files.
    EXPECT_LE(tiles.size(), 8 * AssetsModuleView::kColumns);
    EXPECT_EQ(tiles.first()->item().id, items.first().id);

    QScrollBar* bar = view().scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    drainEvents();
    // Fetched again, because scrolling replaces tiles and the earlier pointers may be gone.
    tiles = view().tiles();
    ASSERT_FALSE(tiles.isEmpty());
    EXPECT_LE(tiles.size(), 8 * AssetsModuleView::kColumns);
    EXPECT_EQ(tiles.last()->item().id, items.last().id);
    QWidget* viewport = view().scrollArea()->viewport();
    // Having a tile for the last item is not enough: its centre, mapped to the viewport, must lie
    // in the visible part, so a tile placed at a wrong position fails.
    EXPECT_TRUE(viewport->rect().contains(tiles.last()->mapTo(viewport, tiles.last()->rect().center())));
}
