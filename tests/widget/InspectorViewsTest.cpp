/*
 * Tests the audio and image inspector views against fake readers, dialogs and a fake clock. The
 * models in FakeInspectors hold the loaded file and the recents, and the views follow them, so
 * most tests change a model and then read the view. Audio work finishes later and needs settle();
 * an image has its details as soon as load() returns, and just its thumbnail may come later.
 * Heights are read through ModuleHeightKey, as the views publish them. Paths under /m and /p are
 * known to the fakes alone, while tests about missing files create real ones in a temporary
 * folder.
 */
#include "Core/EffectiveScheme.h"
#include "Core/EmptyStateView.h"
#include "Core/GlyphButton.h"
#include "Core/MetadataRow.h"
#include "Core/Motion.h"
#include "Core/PlayBadge.h"
#include "Core/SoftButton.h"
#include "Core/SymbolButton.h"
#include "FakePlatform.h"
#include "MemoryDefaults.h"
#include "Modules/AudioInfo/AudioInfoModuleView.h"
#include "Modules/ImageInfo/ImageInfoModuleView.h"
#include "Modules/ModuleHeightKey.h"
#include "Platform/Facility.h"
#include "Services/SettingsStore.h"
#include "support/FakeInspectors.h"
#include "support/TestSupport.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QUrl file(const QString& path) { return QUrl::fromLocalFile(path); }

// Lists the row labels in the order of the cells. The widget passed must really be an
// InspectorCard, as the cast does not check it.
QStringList labels(const QWidget* card)
{
    QStringList out;
    for (QWidget* cell : static_cast<const InspectorCard*>(card)->cells()) {
        auto* row = qobject_cast<MetadataRow*>(cell);
        // A cell may be a plain row or a wrapper around one, like the tempo cell with its button,
        // so the row is also looked for inside.
        if (!row)
            row = cell->findChild<MetadataRow*>();
        // An unknown cell keeps its place as "?" and makes the comparison fail instead of
        // vanishing from the list.
        out.append(row ? row->label() : QStringLiteral("?"));
    }
    return out;
}

class InspectorViewsTest : public ::testing::Test {
protected:
    InspectorViewsTest()
    {
        // The first file comes without a tempo, so one has to be detected; the second brings 120
        // with it.
        inspectors.audioReader.add("/m/take.wav", std::nullopt);
        inspectors.audioReader.add("/m/tagged.mp3", 120);
        inspectors.detector.fallback = 128.4;
    }

    template <class View>
    std::unique_ptr<View> show(std::unique_ptr<View> view)
    {
        // Set before the view is shown, so its first painting already uses the dark scheme.
        EffectiveScheme::setOverride(view.get(), ColorScheme::dark);
        view->resize(588, 480);
        view->show();
        return view;
    }
    std::unique_ptr<AudioInfoModuleView> audioView()
    {
        return show(std::make_unique<AudioInfoModuleView>([] {}, inspectors.audio, inspectors.preview, settings));
    }
    std::unique_ptr<ImageInfoModuleView> imageView()
    {
        return show(std::make_unique<ImageInfoModuleView>([] {}, inspectors.image, inspectors.thumbnails, settings));
    }
    // Gives -1 when the view published nothing, which can match none of the expected heights.
    static double published(QWidget* view) { return ModuleHeightKey::merged(view).value_or(-1); }
    static bool dropOn(QWidget* view, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        // The enter event is sent first, as in a real drag. Both events point at data on the
        // stack, which works because sendEvent returns only after the event has been handled.
        QDragEnterEvent enter(QPoint(100, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &enter);
        QDropEvent drop(QPointF(100, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &drop);
        return drop.isAccepted();
    }
    void loadAudio(const QString& path)
    {
        inspectors.audio.load(file(path));
        // The reader answers later; without settling, a test would look at the view before the
        // file is in it.
        inspectors.settle();
    }

    QTemporaryDir dir;
    MemoryDefaults defaults;
    // The order of the members matters from here on: settings needs defaults, inspectors needs
    // settings, and the installed clock is part of inspectors. They are destroyed in reverse, so
    // an installation ends before the object it points to.
    SettingsStore settings{defaults};
    FakeInspectors inspectors{settings};
    ScopedClock installClock{&inspectors.clock};
    FakeApplication application;
    Platform::ScopedInstall<Application> installApplication{&application};
    FakeFileDialogs dialogs;
    Platform::ScopedInstall<FileDialogs> installDialogs{&dialogs};
    Motion::ScopedInstant instant;
};

struct HeightCase {
    const char* name;
    bool file;
    int recents;
    bool expanded;
    double audio;
    double image;
};

TEST_F(InspectorViewsTest, BothToolsPublishTheirHeightForEveryState)
{
    // The parts add up the same way for both tools: the strip adds 82 and opening it 86 more. From
    // 260 that gives 342 and 428, from 318 it gives 400 and 486, and from 292 it gives 374 and
    // 460.
    const HeightCase cases[] = {
        {"empty", false, 0, false, 260, 260},
        {"empty, strip", false, 1, false, 342, 342},
        {"empty, strip open", false, 2, true, 428, 428},
        {"shown", true, 0, false, 318, 292},
        {"shown, strip", true, 1, false, 400, 374},
        {"shown, strip open", true, 2, true, 486, 460},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The models are shared by all cases, so what the previous case loaded or recorded has to
        // go first.
        inspectors.audio.recents().clear();
        inspectors.image.recents().clear();
        inspectors.audio.clear();
        inspectors.image.clear();
        for (int i = 0; i < c.recents; ++i) {
            // Recorded directly, without loading, so the strip fills up while the tool itself
            // stays empty.
            inspectors.audio.recents().record(file(QStringLiteral("/m/%1.wav").arg(i)), "00:01 · WAV");
            inspectors.image.recents().record(file(QStringLiteral("/p/%1.png").arg(i)), "1 × 1 · PNG");
        }
        if (c.file) {
            inspectors.audio.load(file("/m/tagged.mp3"));
            inspectors.settle();
            inspectors.image.load(file("/p/photo.jpg"));
            // A load records its file: keep the list at the size this case asks for.
            if (c.recents == 0) {
                // Where a case does ask for recents, the loaded file's own entry stays on top of
                // them, so "shown, strip" has two. The closed strip is as tall as with one.
                inspectors.audio.recents().clear();
                inspectors.image.recents().clear();
            }
        }
        // Built after the models are filled, so the views must take up a state that already
        // exists.
        auto audio = audioView();
        auto image = imageView();
        if (c.expanded) {
            // A click on a hidden toggle would test nothing a user can do, so it has to be visible
            // first.
            ASSERT_TRUE(audio->strip()->toggleButton()->isVisibleTo(audio.get()));
            audio->strip()->toggleButton()->click();
            image->strip()->toggleButton()->click();
        }
        EXPECT_EQ(published(audio.get()), c.audio);
        EXPECT_EQ(published(image.get()), c.image);
        EXPECT_EQ(audio->clearButton()->isVisibleTo(audio.get()), c.file);
    }
}

TEST_F(InspectorViewsTest, ClearInTheOpenStripCollapsesItAndTheHeightFollows)
{
    loadAudio("/m/tagged.mp3");
    // Adds a second entry next to the loaded file, so the strip has something to open.
    inspectors.audio.recents().record(file("/m/other.wav"), "00:02 · WAV");
    auto view = audioView();
    view->strip()->toggleButton()->click();
    EXPECT_EQ(published(view.get()), 486);
    view->strip()->clearButton()->click();
    EXPECT_FALSE(view->showingAllRecents());
    EXPECT_TRUE(inspectors.audio.recents().items().isEmpty());
    EXPECT_FALSE(view->strip()->isVisibleTo(view.get()));
    // Clearing the strip forgets the recents but keeps the loaded file: 318 is the height with a
    // file and no strip.
    EXPECT_EQ(published(view.get()), 318);
    loadAudio("/m/take.wav");
    EXPECT_FALSE(view->strip()->isExpanded()) << "the strip comes back collapsed";
    // 318 for the file plus 82 for a closed strip. Had the view kept its old open state, this
    // would be 486.
    EXPECT_EQ(published(view.get()), 400);
}

TEST_F(InspectorViewsTest, AudioCellsFollowTheirOrderAndSkipMissingValues)
{
    auto view = audioView();
    loadAudio("/m/tagged.mp3");
    // The tempo comes first on the card although detailCells() does not return it; the card puts
    // its own widget in front.
    EXPECT_EQ(labels(view->card()), (QStringList{"Tempo", "Format", "Sample Rate", "Bit Depth", "Channels", "Bitrate",
                                                  "Duration", "File Size"}));

    // The values left as std::nullopt get no cell, and the remaining ones close up without a gap.
    AudioInfo bare{"x.mp3", 180, "MP3", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, std::nullopt};
    QStringList names;
    for (const InspectorCell& c : AudioInfoModuleView::detailCells(bare))
        names.append(c.label);
    EXPECT_EQ(names, (QStringList{"Format", "Duration", "File Size"}));
    bare.sampleRate = 44100;
    bare.channels = 2;
    bare.bitrateKbps = 320;
    bare.byteSize = 7'200'000;
    const QList<InspectorCell> compressed = AudioInfoModuleView::detailCells(bare);
    // Bit depth is still unset, so there are six cells and not seven, and Bitrate is at index 3,
    // after Format, Sample Rate and Channels.
    ASSERT_EQ(compressed.size(), 6);
    EXPECT_EQ(compressed[1], (InspectorCell{"Sample Rate", "44.1 kHz"}));
    EXPECT_EQ(compressed[3], (InspectorCell{"Bitrate", "320 kbps"}));
    EXPECT_EQ(compressed[5], (InspectorCell{"File Size", "7.2 MB"}));
}

TEST_F(InspectorViewsTest, TheTempoCellListensThenShowsAndDoubles)
{
    using T = AudioInfoModuleView::TempoCell;
    // With the first flag off there is no cell at all. With it on and no tempo known, the second
    // flag decides between "Listening…" and a dash.
    EXPECT_EQ(AudioInfoModuleView::tempoCell(true, true, std::nullopt, false, false), (T{"Listening…"}));
    EXPECT_EQ(AudioInfoModuleView::tempoCell(true, false, std::nullopt, false, false), (T{"—"}));
    EXPECT_EQ(AudioInfoModuleView::tempoCell(false, false, std::nullopt, false, false), std::nullopt);
    EXPECT_EQ(AudioInfoModuleView::tempoCell(true, false, 128.4, true, false),
              (T{"≈ 128.4 BPM", true, "×2", "Read it as double time"}));

    auto view = audioView();
    loadAudio("/m/tagged.mp3");
    // Searches for the row on each call, so the check does not depend on the same row surviving a
    // change of tempo.
    auto tempoValue = [&] { return view->tempoWidget()->findChild<MetadataRow*>()->value(); };
    EXPECT_EQ(tempoValue(), "120 BPM");
    view->doubleButton()->click();
    drainEvents();
    EXPECT_EQ(tempoValue(), "240 BPM");
    EXPECT_EQ(view->doubleButton()->toolTip(), "Back to the detected tempo");
    // The button is a switch and not a multiplier: the second click goes from 240 back to 120, not
    // on to 480.
    view->doubleButton()->click();
    drainEvents();
    EXPECT_EQ(tempoValue(), "120 BPM");
}

TEST_F(InspectorViewsTest, ImageCellsFollowTheirOrderAndSkipMissingValues)
{
    ImageInfo info{"a.png", 1920, 1080, "PNG", 2'000'000, std::nullopt, std::nullopt, 0, false};
    auto names = [](const QList<InspectorCell>& cells) {
        QStringList out;
        for (const InspectorCell& c : cells)
            out.append(c.label + "=" + c.value);
        return out;
    };
    EXPECT_EQ(names(ImageInfoModuleView::detailCells(info)),
              (QStringList{"Dimensions=1920 × 1080", "Format=PNG", "File Size=2 MB"}));
    EXPECT_TRUE(ImageInfoModuleView::detailCells(info)[0].emphasized);
    info.colorSpace = "Display P3";
    info.bitDepth = 8;
    // Alpha gets no cell of its own; it is added to the bit depth, as "8 bit + alpha".
    info.hasAlpha = true;
    info.dpi = 72;
    EXPECT_EQ(names(ImageInfoModuleView::detailCells(info)),
              (QStringList{"Dimensions=1920 × 1080", "Format=PNG", "File Size=2 MB", "Color Space=Display P3",
                           "Bit Depth=8 bit + alpha", "Resolution=72 DPI"}));

    auto view = imageView();
    // Loaded after the view was made and not settled: the card must appear from the model's change
    // alone.
    inspectors.image.load(file("/p/photo.jpg"));
    EXPECT_EQ(labels(view->card()),
              (QStringList{"Dimensions", "Format", "File Size", "Color Space", "Bit Depth", "Resolution"}));
}

TEST_F(InspectorViewsTest, AThumbnailThatArrivesLaterLeavesTheCardAsItIs)
{
    auto view = imageView();
    // Has to be set before load(), which otherwise would have the thumbnail ready at once and
    // leave nothing to arrive later.
    inspectors.imageReader.quick = false; // a large image: its thumbnail is made off the main thread
    ASSERT_TRUE(inspectors.image.load(file("/p/photo.jpg")));
    QWidget* card = view->card();
    ASSERT_TRUE(card);
    EXPECT_TRUE(inspectors.image.thumbnail().isNull());
    // Taken before settle(), while the tile has no picture yet, to compare with afterwards.
    const QImage before = view->tile()->grab().toImage();
    inspectors.settle();
    ASSERT_FALSE(inspectors.image.thumbnail().isNull());
    // The same card, not one made again (which fades the whole card in a second time); its tile now
    // shows the picture.
    EXPECT_EQ(view->card(), card);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(labels(view->card()).first(), QStringLiteral("Dimensions"));
    EXPECT_NE(view->tile()->grab().toImage(), before);
}

TEST_F(InspectorViewsTest, ATextFileDroppedShowsTheNoticeForTwoSeconds)
{
    auto audio = audioView();
    // Accepting the drop does not mean the file is good. The audio tool learns that later, so
    // events are drained before the notice is looked at.
    EXPECT_TRUE(dropOn(audio.get(), {file("/m/notes.txt")})) << "the audio tool answers before reading";
    drainEvents();
    EXPECT_EQ(audio->emptyState()->message(), "That isn't an audio file");
    EXPECT_EQ(audio->emptyState()->hint(), "Try WAV, AIFF, MP3, M4A, FLAC or CAF");
    // Just past the two seconds, on the fake clock, so the test does not wait.
    inspectors.clock.advance(2.01);
    EXPECT_EQ(audio->emptyState()->message(), "Drop an audio file here");

    inspectors.imageReader.unsupported.insert("/p/notes.txt");
    auto image = imageView();
    // The image tool knows the answer during the drop itself, so the refusal and the notice are
    // there without draining.
    EXPECT_FALSE(dropOn(image.get(), {file("/p/notes.txt")})) << "the image tool refuses it";
    EXPECT_EQ(image->emptyState()->message(), "That isn't an image");
    EXPECT_EQ(image->emptyState()->hint(), "Try a PNG, JPEG, HEIC, TIFF or RAW file");
    inspectors.clock.advance(2.01);
    EXPECT_EQ(image->emptyState()->message(), "Drop an image here");
    // A refused file must not block the next one.
    EXPECT_TRUE(dropOn(image.get(), {file("/p/photo.jpg")}));
    EXPECT_TRUE(image->card());
}

TEST_F(InspectorViewsTest, CancellingTheChooserChangesNothingAndAChoiceLoads)
{
    auto audio = audioView();
    audio->chooseButton()->click();
    EXPECT_EQ(dialogs.lastMessage, "Choose an audio file to inspect.");
    EXPECT_EQ(dialogs.lastTypes, QStringList{"audio"});
    // An empty answer stands for a cancelled dialog. It must leave both info() and rejected()
    // unset, or cancelling would show the notice for a wrong file.
    dialogs.answerFile(std::nullopt);
    inspectors.settle();
    EXPECT_FALSE(inspectors.audio.info());
    EXPECT_FALSE(inspectors.audio.rejected());
    EXPECT_EQ(published(audio.get()), 260);
    // The same button has to open the chooser again after a cancel.
    audio->chooseButton()->click();
    dialogs.answerFile(QStringLiteral("/m/take.wav"));
    inspectors.settle();
    EXPECT_TRUE(audio->card());

    auto image = imageView();
    image->chooseButton()->click();
    EXPECT_EQ(dialogs.lastMessage, "Choose an image to inspect.");
    dialogs.answerFile(std::nullopt);
    EXPECT_FALSE(inspectors.image.info());
    EXPECT_FALSE(inspectors.image.rejected());
}

TEST_F(InspectorViewsTest, TheTileDimsWhileItsFilePlaysFromAnywhere)
{
    const QString path = dir.filePath("take.wav");
    // The file has to exist on disk for its badge to show, but it can be empty since the reader is
    // a fake.
    QFile(path).open(QIODevice::WriteOnly);
    inspectors.audioReader.add(path);
    auto view = audioView();
    loadAudio(path);
    ASSERT_TRUE(view->playBadge());
    EXPECT_EQ(view->glyphOpacity(), 1);

    view->playBadge()->click();
    EXPECT_TRUE(view->isPlayingCurrent());
    // The glyph dims so that the playing badge over it stands out.
    EXPECT_EQ(view->glyphOpacity(), 0.25);
    EXPECT_TRUE(view->playBadge()->isPlaying());
    view->playBadge()->click();
    EXPECT_EQ(view->glyphOpacity(), 1);

    // The strip's badge of the same file counts too; another file leaves the tile idle.
    const QList<RecentFilesStrip::Entry*> entries = view->strip()->entries();
    // Loading the file recorded it, so the strip holds an entry for the same path as the tile.
    ASSERT_EQ(entries.size(), 1);
    ASSERT_TRUE(entries[0]->badge());
    entries[0]->badge()->click();
    // The entry's badge was clicked and not the tile's, so the view must compare the playing path
    // and not remember its own clicks.
    EXPECT_EQ(view->glyphOpacity(), 0.25);
    // Started on the preview directly, from outside the view, which must still notice that its
    // file no longer plays.
    inspectors.preview.toggle(file("/shelf/other.wav"));
    EXPECT_EQ(view->glyphOpacity(), 1);
    EXPECT_FALSE(view->playBadge()->isPlaying());
}

TEST_F(InspectorViewsTest, ARecentFileDeletedAfterItsEntryWasBuiltLosesItsBadgeAndDoesNotPlay)
{
    const QString kept = dir.filePath("kept.wav"), gone = dir.filePath("gone.wav");
    for (const QString& path : {kept, gone}) {
        QFile(path).open(QIODevice::WriteOnly);
        inspectors.audioReader.add(path);
        loadAudio(path);
    }
    auto view = audioView();
    // Whether the files exist is looked up in the background, so the entries are complete only
    // after settling.
    inspectors.settle();
    QList<RecentFilesStrip::Entry*> entries = view->strip()->entries();
    ASSERT_EQ(entries.size(), 2);
    // The newest entry comes first, and "gone" was loaded last; the assertion on the path guards
    // that.
    RecentFilesStrip::Entry* goneEntry = entries[0];
    ASSERT_EQ(goneEntry->item().path, gone);
    ASSERT_TRUE(goneEntry->badge());
    EXPECT_TRUE(goneEntry->badge()->isVisibleTo(goneEntry));

    // Deleted while the entry is up: the pointer coming over it has the file looked at again.
    QFile::remove(gone);
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(goneEntry, &enter);
    // The look at the disk started by the pointer also finishes later.
    inspectors.settle();
    EXPECT_FALSE(goneEntry->exists());
    EXPECT_FALSE(goneEntry->badge()->isVisibleTo(goneEntry));
    EXPECT_EQ(goneEntry->detailText(), "Missing");
    // click() works on a hidden button too, so this proves that the missing file is refused and
    // not merely out of reach.
    goneEntry->badge()->click();
    EXPECT_FALSE(inspectors.preview.isPlaying(gone));
    // The other one still plays.
    ASSERT_TRUE(entries[1]->badge());
    EXPECT_TRUE(entries[1]->badge()->isVisibleTo(entries[1]));
    entries[1]->badge()->click();
    EXPECT_TRUE(inspectors.preview.isPlaying(kept));
}

TEST_F(InspectorViewsTest, TheChipsForgetControlShowsItsCrossInBothSchemes)
{
    const QString kept = dir.filePath("kept.png");
    QFile(kept).open(QIODevice::WriteOnly);
    inspectors.image.load(file(kept));
    for (const ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        // A new view for each scheme, so no hover from the pass before is left on the chip.
        auto view = imageView();
        EffectiveScheme::setOverride(view.get(), scheme);
        inspectors.settle();
        // value(0) gives a null pointer for an empty list, where [0] would go out of bounds; the
        // assertion then reports it.
        RecentFilesStrip::Entry* chip = view->strip()->entries().value(0);
        ASSERT_TRUE(chip);
        QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), chip->mapToGlobal(QPointF(20, 20)));
        QCoreApplication::sendEvent(chip, &enter);
        ASSERT_TRUE(chip->removeButton()->isRevealed());
        ASSERT_EQ(chip->removeButton()->opacity(), 1);
        // On its black disc the control must show its cross, not be one more black dot: the disc and the
        // cross black, the circle around the cross light.
        const QImage image = chip->grab().toImage();
        // Three points are cut from each side to look at the inside of the button and leave out
        // its rim.
        const QRect disc = chip->removeButton()->geometry().adjusted(3, 3, -3, -3);
        int dark = 0, light = 0;
        for (int y = disc.top(); y <= disc.bottom(); ++y)
            for (int x = disc.left(); x <= disc.right(); ++x) {
                // The grabbed picture is in device pixels and may be larger than the chip. With a
                // picture twice as wide, x = 10 in the chip is read at pixel 20.
                const int level = qGray(image.pixel(x * image.width() / chip->width(), y * image.height() / chip->height()));
                // Adds 1 or 0 per pixel. Greys from 60 to 120, such as smoothed edges, count for
                // neither side.
                dark += level < 60;
                light += level > 120;
            }
        // Both shades must fill more than an eighth of the area: for 16 by 16 that is more than 32
        // pixels each. An all-black dot fails here, an all-light one on the next check.
        EXPECT_GT(light, disc.width() * disc.height() / 8);
        EXPECT_GT(dark, disc.width() * disc.height() / 8);
    }
}

TEST_F(InspectorViewsTest, TheImageStripShowsThumbnailsAndMissingFilesWithoutBadges)
{
    const QString kept = dir.filePath("kept.png");
    QFile(kept).open(QIODevice::WriteOnly);
    // The fake reader accepts this path although no such file is on disk, which leaves an entry
    // whose file is missing.
    inspectors.image.load(file("/gone/lost.png"));
    inspectors.image.load(file(kept));
    auto view = imageView();
    inspectors.settle();
    const QList<RecentFilesStrip::Entry*> entries = view->strip()->entries();
    ASSERT_EQ(entries.size(), 2);
    // Loaded last, so it comes first.
    EXPECT_EQ(entries[0]->item().path, kept);
    EXPECT_FALSE(entries[0]->thumbnail().isNull());
    EXPECT_EQ(entries[0]->toolTip(), kept);
    EXPECT_EQ(entries[1]->detailText(), "Missing");
    // The image strip has nothing to play, so even a file that exists gets no badge.
    EXPECT_EQ(entries[0]->badge(), nullptr);
    EXPECT_EQ(RecentFilesStrip::Entry::look(ColorScheme::dark, RecentFilesStrip::Entry::Style::chip, false, false, false)
                  .opacity,
              0.6);

    entries[1]->click(); // opening the missing one forgets it
    inspectors.settle();
    drainEvents();
    EXPECT_EQ(view->strip()->entries().size(), 1);
    // The click also tried to load the missing file, and that attempt counts as rejected.
    EXPECT_TRUE(inspectors.image.rejected());
}

} // namespace
