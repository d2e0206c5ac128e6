/*
 * Drives the colour tool's view against a real ColorService, with the screen sampler, pasteboard,
 * clock, haptics and stored settings replaced by fakes. Most tests first write encoded colour
 * lists into `colorDefaults`, then call `open()`, which builds service and view over them. Input
 * then arrives as clicks, wheel events, menu actions, finished picks or direct calls, and the
 * results are read from the view, the service and the fakes. Queued work is drained before a test
 * looks at what a pick or a long scroll changed. Time moves when a test advances the clock, so the
 * check mark's life is measured without waiting.
 */
#include "Core/EdgeFadeEffect.h"
#include "Core/EffectiveScheme.h"
#include "Core/FilledButton.h"
#include "Core/GlyphButton.h"
#include "Core/Motion.h"
#include "Core/Palette.h"
#include "Core/SoftButton.h"
#include "FakeClock.h"
#include "FakeColorSampler.h"
#include "FakePasteboard.h"
#include "FakePlatform.h"
#include "MemoryDefaults.h"
#include "Modules/Color/ColorModuleView.h"
#include "Modules/Color/ColorService.h"
#include "Modules/Color/Swatch.h"
#include "Modules/ModuleChrome.h"
#include "Modules/ModuleContext.h"
#include "Modules/ModuleDescriptor.h"
#include "Modules/ModuleHeightKey.h"
#include "Services/SettingsStore.h"
#include "support/TestSupport.h"

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The copied strings expected below follow from these channels: 0.2, 0.4 and 0.6 times 255 are 51,
// 102 and 153, which is 33, 66 and 99 in hex.
const SampledColor kTeal{0.2, 0.4, 0.6};
const SampledColor kOrange{1.0, 0.5, 0.0};
const SampledColor kGrey{0.5, 0.5, 0.5};

class ColorModuleViewTest : public ::testing::Test {
protected:
    // `settings` is built from `defaults`, so `defaults` must stay declared above it.
    ColorModuleViewTest() : settings(defaults) {}

    // Must run before `open()` to seed a test. The encoder's result is dereferenced unchecked, so
    // the list has to be encodable; an empty list is stored under its key too, rather than left
    // out.
    void store(const QString& key, const QList<SampledColor>& list)
    {
        colorDefaults.values.insert(key, *SampledColor::encodeList(list));
    }
    // Can be called again within a test: each call replaces both service and view, so references,
    // swatches and scroll bars taken from the earlier view must not be used afterwards.
    ColorModuleView& open()
    {
        service = std::make_unique<ColorService>(colorDefaults, sampler, [] { return nullptr; });
        view = std::make_unique<ColorModuleView>([] {}, *service, settings, haptics, pasteboard, clock);
        EffectiveScheme::setOverride(view.get(), ColorScheme::dark);
        view->resize(640, 420);
        view->show();
        drainEvents();
        return *view;
    }
    // Separators appear as "-" and keep their place, so positions in this list match the indexes
    // into `menu->actions()`.
    QStringList titles(QMenu* menu) const
    {
        QStringList out;
        for (QAction* a : menu->actions())
            out.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Whether the row's glyph, at its trailing end, is the green check mark.
    bool showsCheckMark(const QString& label)
    {
        // Looks at the last 24 pixel columns of the grabbed image. A pixel counts when it is more
        // than half opaque and its green exceeds both red and blue by more than 60: (50, 200, 90)
        // passes, while a grey glyph with equal channels does not.
        const QImage image = view->valueRow(label)->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = image.width() - 24; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 128 && c.green() > c.red() + 60 && c.green() > c.blue() + 60)
                    return true;
            }
        return false;
    }

    FakeClock clock;
    // Declared after `clock`, so it is destroyed while the clock it points to still exists.
    ScopedClock installClock{&clock};
    Motion::ScopedInstant instant;
    MemoryDefaults defaults;
    SettingsStore settings;
    FakeHaptics haptics;
    FakePasteboard pasteboard;
    // Kept apart from `defaults`, so clearing the stored colours between cases leaves the settings
    // alone.
    MemoryDefaults colorDefaults;
    FakeColorSampler sampler;
    std::unique_ptr<ColorService> service;
    // Last on purpose: members are destroyed in reverse order, so the view goes before the
    // service, and both go before the fakes they were given.
    std::unique_ptr<ColorModuleView> view;
};

} // namespace

TEST_F(ColorModuleViewTest, HeightsFollowTheReadoutAndTheShelves)
{
    struct Case {
        const char* name;
        QList<SampledColor> favorites, recents;
        double content;
        bool readout;
    };
    // The heights add up from parts: 150 for the picker or 182 for the readout, 72 more for the
    // first shelf and 56 more for a second. Readout with both shelves is 182 + 72 + 56 = 310.
    const Case cases[] = {
        {"nothing stored: the picker alone", {}, {}, 150, false},
        {"favourites only: picker and one shelf", {kTeal}, {}, 222, false},
        {"recents: the newest in the readout, one shelf", {}, {kTeal}, 254, true},
        {"both shelves and a colour", {kGrey}, {kTeal, kOrange}, 310, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        colorDefaults.values.clear();
        store(ColorService::favoritesKey, c.favorites);
        store(ColorService::recentsKey, c.recents);
        ColorModuleView& v = open();
        EXPECT_EQ(v.colorHeight(), c.content);
        // The height reported to the panel is the content plus a fixed 106, so the bare picker
        // asks for 256.
        EXPECT_EQ(ModuleHeightKey::merged(&v), c.content + 106);
        // `isVisible()` is true only when the parents are shown as well, so these checks rely on
        // `open()` having shown the view.
        EXPECT_EQ(v.readout()->isVisible(), c.readout);
        EXPECT_EQ(v.picker()->isVisible(), !c.readout);
        EXPECT_EQ(v.eyedropper()->isVisible(), c.readout); // the header control needs a colour
        EXPECT_EQ(v.shelf(QStringLiteral("Favorites")).size(), c.favorites.size());
        EXPECT_EQ(v.shelf(QStringLiteral("Recent")).size(), c.recents.size());
        // The guard keeps `first()` off an empty list: the readout is expected just in the cases
        // that have recents.
        if (c.readout) {
            EXPECT_EQ(v.current(), c.recents.first());
        }
    }
    // Every combination of the formula, the picker with both shelves included.
    EXPECT_EQ(ColorModuleView::colorHeight(false, true, true), 278);
    // The arguments are readout, favourites, recents; here the readout stands alone.
    EXPECT_EQ(ColorModuleView::colorHeight(true, false, false), 182);
}

TEST_F(ColorModuleViewTest, AFullShelfScrollsWithThePlainWheelAndFadesWhereMoreLies)
{
    // Red runs from 0 to 1 in steps of 1/23, so no two swatches share a colour.
    QList<SampledColor> favorites;
    for (int i = 0; i < 24; ++i)
        favorites.append(SampledColor{i / 23.0, 0.5, 1 - i / 23.0});
    store(ColorService::favoritesKey, favorites);
    ColorModuleView& v = open();
    const QList<Swatch*> swatches = v.shelf(QStringLiteral("Favorites"));
    ASSERT_EQ(swatches.size(), 24);
    // Three levels up: the swatch's host widget, the scroll area's viewport, then the scroll area
    // itself. If the nesting changes, the cast gives null and the assertion stops the test.
    auto* row = qobject_cast<QScrollArea*>(swatches.first()->parentWidget()->parentWidget()->parentWidget());
    ASSERT_TRUE(row);
    QScrollBar* bar = row->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0); // 24 swatches do not fit
    auto* fade = qobject_cast<EdgeFadeEffect*>(row->graphicsEffect());
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->fade().axis, Qt::Horizontal);
    // On a horizontal axis `top` is the fade at the leading edge and `bottom` the one at the
    // trailing edge.
    EXPECT_EQ(fade->fade().top, 0); // nothing before the first swatch
    EXPECT_GT(fade->fade().bottom, 0);

    // A plain wheel turned down moves the row on, as a sideways swipe does; up brings it back.
    const auto turn = [&](int delta) {
        const QPointF at = QRectF(row->viewport()->rect()).center();
        // Only the vertical angle is set, one notch being 120, and the pixel delta stays empty as
        // with an ordinary mouse wheel. `sendEvent` delivers it at once, so the scroll bar can be
        // read right after.
        QWheelEvent wheel(at, row->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(row->viewport(), &wheel);
    };
    turn(-120);
    EXPECT_GT(bar->value(), 0);
    EXPECT_GT(fade->fade().top, 0);
    // More turns than the row needs; the scroll bar clamps at its maximum. The 41 turns back match
    // the 1 + 40 made here.
    for (int i = 0; i < 40; ++i)
        turn(-120);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GT(fade->fade().top, 0);
    EXPECT_EQ(fade->fade().bottom, 0); // the last swatch is in view
    for (int i = 0; i < 41; ++i)
        turn(120);
    EXPECT_EQ(bar->value(), 0);

    // A shelf that fits neither fades nor takes the wheel.
    colorDefaults.values.clear();
    store(ColorService::favoritesKey, {kTeal, kOrange});
    // The first view is gone from here on, and `v`, `row`, `bar` and `fade` with it.
    ColorModuleView& w = open();
    auto* shortRow = qobject_cast<QScrollArea*>(
        w.shelf(QStringLiteral("Favorites")).first()->parentWidget()->parentWidget()->parentWidget());
    ASSERT_TRUE(shortRow);
    // The effect is installed on a short shelf too; it just has zero length at both ends.
    auto* none = qobject_cast<EdgeFadeEffect*>(shortRow->graphicsEffect());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->fade().top, 0);
    EXPECT_EQ(none->fade().bottom, 0);
}

TEST_F(ColorModuleViewTest, HexLabelIsDarkAboveLumaSixTenths)
{
    struct Case {
        const char* name;
        SampledColor color;
        bool dark;
    };
    // Luma is the weighted sum of the channels: yellow gives 0.2126 + 0.7152 = 0.9278, well above
    // the limit. The last two greys are neighbouring doubles, so the comparison must be strict,
    // and a tolerance or a rounding drift in the sum would turn one of them.
    const Case cases[] = {
        {"yellow", {1, 1, 0}, true},
        {"green, 0.7152", {0, 1, 0}, true},
        {"red, 0.2126", {1, 0, 0}, false},
        {"exactly 0.6", {0.6, 0.6, 0.6}, false},
        {"just above", {0.6000000000000001, 0.6000000000000001, 0.6000000000000001}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorModuleView::hexLabelColor(c.color), c.dark ? Palette::black(0.55) : Palette::white(0.72))
            << c.name;
}

TEST_F(ColorModuleViewTest, CopyRowsWriteThePasteboardAndShowTheCheckMarkFor1_4Seconds)
{
    store(ColorService::recentsKey, {kTeal});
    ColorModuleView& v = open();
    const int hapticsBefore = haptics.count;
    click(v.valueRow(QStringLiteral("HEX")));
    EXPECT_EQ(pasteboard.contents.string, QStringLiteral("#336699"));
    EXPECT_EQ(v.copied(), QStringLiteral("HEX"));
    EXPECT_TRUE(showsCheckMark(QStringLiteral("HEX")));
    EXPECT_FALSE(showsCheckMark(QStringLiteral("RGB")));
    EXPECT_EQ(haptics.count, hapticsBefore + 1);

    // Another row within 1.4 s takes the mark; the first task then changes nothing.
    clock.advance(1.0);
    // Called 1.0 s after HEX was copied, so the HEX mark would have run out at 1.4 s and this one
    // runs out at 2.4 s.
    v.copy(QStringLiteral("RGB"));
    EXPECT_EQ(pasteboard.contents.string, QStringLiteral("51, 102, 153"));
    // Now at 1.41 s: the HEX deadline has passed and must not clear the mark that RGB has taken
    // over.
    clock.advance(0.41);
    EXPECT_EQ(v.copied(), QStringLiteral("RGB"));
    clock.advance(1.0);
    EXPECT_EQ(v.copied(), std::nullopt);
    EXPECT_FALSE(showsCheckMark(QStringLiteral("RGB")));

    // The same row again does not extend the first mark.
    v.copy(QStringLiteral("HSL"));
    clock.advance(1.0);
    // Still writes the pasteboard, but the deadline stays 1.4 s after the first HSL copy, so the
    // mark is gone at 1.41 s.
    v.copy(QStringLiteral("HSL"));
    // Teal's largest channel is 0.6 and its smallest 0.2: lightness is their mean, 40%, saturation
    // 0.4 / 0.8 = 50%, and the hue 240 - 30 = 210°.
    EXPECT_EQ(pasteboard.contents.string, QStringLiteral("210°, 50%, 40%"));
    clock.advance(0.41);
    EXPECT_EQ(v.copied(), std::nullopt);

    // The switch is flipped with the view already open, so the setting has to be honoured at the
    // moment of the copy.
    settings.setHapticFeedback(false);
    const int hapticsOff = haptics.count;
    v.copy(QStringLiteral("HEX"));
    EXPECT_EQ(haptics.count, hapticsOff);
}

TEST_F(ColorModuleViewTest, APickFromTheViewFillsTheReadoutAndACancelLeavesIt)
{
    ColorModuleView& v = open();
    EXPECT_EQ(ModuleHeightKey::merged(&v), 256);
    click(v.pickButton());
    ASSERT_TRUE(sampler.isShowing());
    sampler.pick(1.0, 0.5, 0.0);
    drainEvents();
    EXPECT_EQ(v.current(), kOrange);
    // The pick swaps the picker for the readout and adds the first shelf: 182 + 72 + 106 = 360.
    EXPECT_EQ(ModuleHeightKey::merged(&v), 360);
    ASSERT_EQ(v.shelf(QStringLiteral("Recent")).size(), 1);
    EXPECT_TRUE(v.shelf(QStringLiteral("Recent")).first()->isCurrent());

    click(v.eyedropper());
    ASSERT_TRUE(sampler.isShowing());
    sampler.cancel();
    drainEvents();
    EXPECT_EQ(v.current(), kOrange);
    EXPECT_EQ(service->recents().size(), 1);
}

TEST_F(ColorModuleViewTest, AHotKeySampleWhileOpenLeavesTheReadoutAlone)
{
    store(ColorService::recentsKey, {kTeal});
    store(ColorService::favoritesKey, {kTeal});
    ColorModuleView& v = open();
    ASSERT_EQ(v.current(), kTeal);
    // Ringed on both shelves.
    EXPECT_TRUE(v.shelf(QStringLiteral("Favorites")).first()->isCurrent());
    EXPECT_TRUE(v.shelf(QStringLiteral("Recent")).first()->isCurrent());

    // Goes to the service directly, past the view. The result still joins the recents, but only a
    // pick started from the view changes what the readout shows.
    service->sample(nullptr); // what the hot key does
    sampler.pick(0.5, 0.5, 0.5);
    drainEvents();
    EXPECT_EQ(v.current(), kTeal);
    // Newest first: grey takes index 0 and pushes teal to 1. The ring follows the colour shown,
    // not the position.
    const QList<Swatch*> recent = v.shelf(QStringLiteral("Recent"));
    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(recent[0]->color(), kGrey);
    EXPECT_FALSE(recent[0]->isCurrent());
    EXPECT_TRUE(recent[1]->isCurrent());

    // A click on a swatch shows that colour.
    click(recent[0]);
    EXPECT_EQ(v.current(), kGrey);
}

TEST_F(ColorModuleViewTest, HeartAndSwatchMenu)
{
    store(ColorService::recentsKey, {kTeal, kOrange});
    ColorModuleView& v = open();
    EXPECT_EQ(v.heart()->toolTip(), QStringLiteral("Add to favorites"));
    const int hapticsBefore = haptics.count;
    click(v.heart());
    drainEvents();
    // The heart acts on the colour in the readout, which is the newest recent, teal.
    EXPECT_EQ(service->favorites(), QList<SampledColor>{kTeal});
    EXPECT_EQ(haptics.count, hapticsBefore + 1);
    EXPECT_EQ(v.heart()->toolTip(), QStringLiteral("Remove from favorites"));
    ASSERT_EQ(v.shelf(QStringLiteral("Favorites")).size(), 1);

    // The menu of the orange swatch: three copies, then the toggle, which gives no haptic.
    Swatch* orange = v.shelf(QStringLiteral("Recent"))[1];
    // Made without a parent, so the test owns the menu and must delete it.
    std::unique_ptr<QMenu> menu(v.swatchMenu(orange->color(), nullptr));
    EXPECT_EQ(titles(menu.get()),
              (QStringList{"Copy HEX", "Copy RGB", "Copy HSL", "-", "Add to Favorites"}));
    // Index 2 is "Copy HSL"; the separator occupies 3, which puts the toggle at 4.
    menu->actions()[2]->trigger();
    EXPECT_EQ(pasteboard.contents.string, QStringLiteral("30°, 100%, 50%"));
    // A copy from the menu marks no value row, unlike a copy made through the rows.
    EXPECT_EQ(v.copied(), std::nullopt);
    menu->actions()[4]->trigger();
    drainEvents();
    // A new favourite goes to the front of the list.
    EXPECT_EQ(service->favorites(), (QList<SampledColor>{kOrange, kTeal}));
    EXPECT_EQ(haptics.count, hapticsBefore + 1);
    // A fresh menu is built because the toggle's label depends on whether the colour is a
    // favourite at that time.
    std::unique_ptr<QMenu> again(v.swatchMenu(kOrange, nullptr));
    EXPECT_EQ(again->actions()[4]->text(), QStringLiteral("Remove from Favorites"));
    // Removing the shown colour from the favourites keeps it in the readout.
    click(v.heart());
    drainEvents();
    EXPECT_EQ(v.current(), kTeal);
    EXPECT_EQ(service->favorites(), QList<SampledColor>{kOrange});
}

TEST_F(ColorModuleViewTest, TheColorTilesBadgeIsTheNewestColourAndFollowsIt)
{
    // No view is opened: the badge works from the service alone, reached through the module
    // context.
    service = std::make_unique<ColorService>(colorDefaults, sampler, [] { return nullptr; });
    ModuleContext modules(settings, haptics);
    modules.provide(service.get());
    const ModuleDescriptor& d = ModuleDescriptor::of(VarekModule::color);
    ASSERT_TRUE(d.badge && d.watchBadge);
    EXPECT_EQ(d.badge(modules), std::nullopt); // no colour yet: no dot

    QObject receiver;
    int changes = 0;
    d.watchBadge(modules, &receiver, [&] { ++changes; });
    // Nothing is drained afterwards, so the callback must have run by the time `record()` returns,
    // and exactly once.
    service->record(kTeal);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(d.badge(modules), ModuleBadge::dot(kTeal.toColor()));
    service->record(kOrange);
    EXPECT_EQ(d.badge(modules), ModuleBadge::dot(kOrange.toColor()));
}

// A hundred thousand stored favourites: the shelf makes the swatches in view and a few more, follows a
// scroll to the far end, and a pick with them all there is recorded and saved.
TEST_F(ColorModuleViewTest, AHugeStoredListBuildsOnlyTheSwatchesInView)
{
    QList<SampledColor> many;
    // The index is split into base-256 digits, so every colour is distinct and an end of the list
    // can be recognised by colour: 70,000 becomes 112, 17 and 1, each over 255.
    for (int i = 0; i < 100'000; ++i)
        many.append(SampledColor{double(i % 256) / 255, double(i / 256 % 256) / 255, double(i / 65536) / 255});
    store(ColorService::favoritesKey, many);
    ColorModuleView& v = open();
    QList<Swatch*> shown = v.shelf(QStringLiteral("Favorites"));
    ASSERT_FALSE(shown.isEmpty());
    // `shelf()` returns the swatches that exist at the moment, not one for each stored colour.
    EXPECT_LT(shown.size(), 64);
    EXPECT_EQ(shown.first()->color(), many.first());

    auto* host = shown.first()->parentWidget();
    auto* area = qobject_cast<QScrollArea*>(host->parentWidget()->parentWidget());
    ASSERT_TRUE(area);
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    drainEvents();
    // Read again after the scroll, since the swatches fetched before it belong to the start of the
    // list.
    shown = v.shelf(QStringLiteral("Favorites"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_LT(shown.size(), 64);
    EXPECT_EQ(shown.last()->color(), many.last());
    // Both sides are compared in global coordinates. Only the swatch's centre has to lie inside
    // the viewport.
    const QRect viewport(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
    EXPECT_TRUE(viewport.contains(shown.last()->mapToGlobal(shown.last()->rect().center())));

    click(v.pickButton());
    ASSERT_TRUE(sampler.isShowing());
    sampler.pick(0.1, 0.2, 0.3);
    drainEvents();
    ASSERT_FALSE(service->recents().isEmpty());
    EXPECT_EQ(service->recents().first(), (SampledColor{0.1, 0.2, 0.3}));
    // Decoded from the stored bytes rather than asked of the service, which shows that the pick
    // was saved and not just held in memory.
    const auto stored = SampledColor::decodeList(colorDefaults.values.value(ColorService::recentsKey).toByteArray());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->first(), (SampledColor{0.1, 0.2, 0.3}));
    EXPECT_EQ(service->favorites().size(), 100'000);
}
