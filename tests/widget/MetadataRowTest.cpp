/*
 * Checks how a metadata row fits its value to the width, how its copy button comes and goes under
 * the pointer, and how rows fall into a two-column grid. The tests share a fixture that installs
 * fake haptics and a fake pasteboard and owns the window the rows live in. Hovering is done by
 * sending enter and leave events, and the fade is stepped with a fake clock, so that test doesn't
 * wait in real time. The grid and rendering tests also save pictures in both colour schemes.
 */
#include "Core/MetadataGrid.h"
#include "Core/MetadataRow.h"
#include "Core/SymbolButton.h"
#include "Core/Theme.h"

#include "FakeClock.h"
#include "FakePasteboard.h"
#include "FakePlatform.h"
#include "KitTestSupport.h"
#include "MemoryDefaults.h"
#include "Platform/Facility.h"
#include "Services/SettingsStore.h"
#include "VisualArtifacts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Members are built in the order declared and torn down in reverse. Each fake stands before the
// object that points to it, and the window comes last, so it deletes its rows while the settings,
// haptics and pasteboard still exist.
class MetadataRowTest : public ::testing::Test {
protected:
    MetadataRowTest() : settings(defaults), install(&haptics), installPasteboard(&pasteboard)
    {
        EffectiveScheme::setOverride(&window, ColorScheme::dark);
    }

    // The window owns the row and deletes it. No layout manages the row, so it keeps the width of
    // 260 until a test resizes it, and several rows made in one test lie over each other.
    MetadataRow* row(const QString& label, const QString& value, bool emphasized = false)
    {
        auto* r = new MetadataRow(label, value, emphasized, &window);
        r->setSettings(&settings);
        r->resize(260, r->sizeHint().height());
        return r;
    }

    MemoryDefaults defaults;
    SettingsStore settings;
    FakeHaptics haptics;
    Platform::ScopedInstall<Haptics> install;
    FakePasteboard pasteboard;
    Platform::ScopedInstall<Pasteboard> installPasteboard;
    QWidget window;
};

} // namespace

TEST_F(MetadataRowTest, LongValueIsShortenedInTheMiddle)
{
    const QString value = QStringLiteral("Display P3 — Apple Wide Color Sharing Profile, version 4.1");
    MetadataRow* r = row(QStringLiteral("Color Space"), value);
    // The window is never shown in this test, so the shortened text has to be right without a show
    // event. Finding both the first letters and the last ones around the ellipsis (U+2026) proves
    // that the cut is in the middle.
    EXPECT_NE(r->displayedValue(), value);
    EXPECT_TRUE(r->displayedValue().contains(QChar(0x2026)));
    EXPECT_TRUE(r->displayedValue().startsWith(QStringLiteral("Disp")));
    EXPECT_TRUE(r->displayedValue().endsWith(QStringLiteral("4.1")));
    EXPECT_EQ(r->copyHelp(), QStringLiteral("Copy color space"));
    EXPECT_EQ(r->copyButton()->toolTip(), QStringLiteral("Copy color space"));
    r->resize(900, r->height());
    EXPECT_EQ(r->displayedValue(), value); // room enough: shown whole
}

TEST_F(MetadataRowTest, AValueTakesTheRoomTheRowHas)
{
    // Rows as wide as a column of the image card in the open panel: these values fit beside their label.
    const struct {
        const char* label;
        const char* value;
        bool emphasized;
    } fits[] = {
        {"Dimensions", "1920 × 1080", true}, {"Dimensions", "1411 × 1411", true}, {"Dimensions", "6000 × 4000", true},
        {"Color Space", "sRGB IEC61966-2.1", false}, {"Color Space", "GIMP built-in sRGB", false},
    };
    // A child made after its parent is shown stays hidden until it is shown itself, hence the
    // separate show() for each row below.
    window.show();
    for (const auto& c : fits) {
        SCOPED_TRACE(c.value);
        MetadataRow* r = row(QString::fromUtf8(c.label), QString::fromUtf8(c.value), c.emphasized);
        r->resize(212, r->height());
        r->show();
        EXPECT_EQ(r->displayedValue(), QString::fromUtf8(c.value));
        // The first QLabel found under the row is taken to be the value. Another QLabel inside the
        // row could make these checks measure the wrong text.
        EXPECT_TRUE(r->findChild<QLabel*>()->toolTip().isEmpty());
        // Under the pointer the copy button finds its place in the gap, over neither text.
        hover(r, true);
        const QRect value = r->findChild<QLabel*>()->geometry();
        const QRect copy = r->copyButton()->geometry();
        // The label's end is worked out from its text width, counted from the row's left edge. The
        // button must start at or after that point and end before the value begins.
        const double labelEnd = QFontMetricsF(Theme::Font::caption()).horizontalAdvance(r->label());
        EXPECT_LE(copy.right(), value.left());
        EXPECT_GE(copy.left(), labelEnd);
        hover(r, false);
    }
    // One that does not fit is shortened to the room there is, and reads whole in its tooltip; under the
    // pointer it gives way to the copy button.
    const QString name = QStringLiteral("Generic RGB profile of a scanner made in 2004 (calibrated)");
    MetadataRow* r = row(QStringLiteral("Color Space"), name);
    r->resize(212, r->height());
    r->show();
    // Kept to compare with later: hovering must leave fewer characters, and leaving must bring
    // back exactly this text.
    const QString shown = r->displayedValue();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_EQ(r->findChild<QLabel*>()->toolTip(), name);
    const double labelEnd = QFontMetricsF(Theme::Font::caption()).horizontalAdvance(r->label());
    // The shortened value must still use the room it has: it may start no further from the label
    // than the minimum gap, with two pixels of slack because the text width is fractional and the
    // geometry is whole pixels.
    EXPECT_LE(r->findChild<QLabel*>()->geometry().left(), labelEnd + MetadataRow::kMinimumGap + 2);
    hover(r, true);
    EXPECT_LT(r->displayedValue().size(), shown.size());
    EXPECT_GE(r->copyButton()->geometry().left(), labelEnd);
    EXPECT_LE(r->copyButton()->geometry().right(), r->findChild<QLabel*>()->geometry().left());
    hover(r, false);
    EXPECT_EQ(r->displayedValue(), shown);
}

TEST_F(MetadataRowTest, CopyButtonAppearsOnlyUnderThePointerWithFade)
{
    FakeClock clock;
    const ScopedClock clockInstall(&clock);
    MetadataRow* r = row(QStringLiteral("Channels"), QStringLiteral("2 (Stereo)"));
    window.show();
    SymbolButton* copy = r->copyButton();
    EXPECT_FALSE(copy->isRevealed());
    EXPECT_TRUE(copy->testAttribute(Qt::WA_TransparentForMouseEvents));
    // childAt() passes over widgets that are transparent for mouse events, so null here means that
    // a click at the hidden button's place would not reach it.
    EXPECT_EQ(r->childAt(copy->geometry().center()), nullptr);

    hover(r, true);
    EXPECT_TRUE(copy->isRevealed());
    // Half the fade must show a value on its way, whatever the exact curve. The next step adds a
    // whole duration, one and a half in all, so the fade is past its end and the opacity is
    // exactly 1.
    clock.advance(Motion::fade().duration() / 2);
    EXPECT_GT(copy->opacity(), 0.3);
    EXPECT_LT(copy->opacity(), 1);
    clock.advance(Motion::fade().duration());
    EXPECT_EQ(copy->opacity(), 1);
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(pasteboard.contents.string, QStringLiteral("2 (Stereo)"));
    hover(r, false);
    clock.advance(1);
    EXPECT_EQ(copy->opacity(), 0);
    EXPECT_TRUE(copy->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(MetadataRowTest, EmphasisPicksTheLargerMonospacedFace)
{
    MetadataRow* plain = row(QStringLiteral("Format"), QStringLiteral("PNG"));
    MetadataRow* big = row(QStringLiteral("Size"), QStringLiteral("1920 × 1080"), true);
    const auto valueLabel = [](MetadataRow* r) { return r->findChild<QLabel*>(); };
    // QFontInfo tells the size of the font really in use, which can differ from the one asked for.
    EXPECT_EQ(QFontInfo(valueLabel(plain)->font()).pixelSize(), 12);
    EXPECT_EQ(QFontInfo(valueLabel(big)->font()).pixelSize(), 15);
    EXPECT_GT(big->sizeHint().height(), plain->sizeHint().height());
    EXPECT_EQ(MetadataRow::look(ColorScheme::dark).hairline.rgba64(), Palette::white(0.07).rgba64());
    EXPECT_EQ(MetadataRow::look(ColorScheme::light).hairline.rgba64(), Palette::black(0.06).rgba64());
}

TEST_F(MetadataRowTest, GridOfEightRowsIsFourLinesOfTwo)
{
    const auto& columns = MetadataGrid::columns();
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0].spacing, 24.0);
    // Spacing is optional and belongs to the column before the gap, so the last column has none.
    EXPECT_FALSE(columns[1].spacing);
    EXPECT_EQ(columns[0].minimum, 10);
    EXPECT_TRUE(std::isinf(columns[1].maximum));

    auto* grid = new QGridLayout(&window);
    grid->setContentsMargins(0, 0, 0, 0);
    MetadataGrid::apply(grid);
    std::vector<MetadataRow*> rows;
    for (int i = 0; i < 8; ++i) {
        // Made in reading order, since addCell() is given no position: row i is expected on line i
        // / 2 in column i % 2, which puts 2 and 3 side by side under 0 and 1.
        rows.push_back(new MetadataRow(QStringLiteral("Label %1").arg(i), QStringLiteral("Value %1").arg(i)));
        MetadataGrid::addCell(grid, rows.back());
    }
    // 524 is two columns of 250 and the gap of 24.
    window.resize(524, 200);
    window.show();
    // Forces the layout to run now, so the positions below are final.
    grid->activate();
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(rows[0]->width(), rows[1]->width());
    // QRect::right() is the last pixel inside, hence the extra 1: a first cell from 0 to 249 and a
    // second at 274 give 274 - 249 - 1 = 24.
    EXPECT_EQ(rows[1]->x() - rows[0]->geometry().right() - 1, 24);
    EXPECT_EQ(rows[2]->y(), rows[3]->y());
    EXPECT_GT(rows[2]->y(), rows[0]->y());
    EXPECT_EQ(rows[0]->x(), rows[2]->x());

    VisualArtifacts::save(VisualArtifacts::grab(&window, ColorScheme::dark), QStringLiteral("metadata-grid-dark"));
    VisualArtifacts::save(VisualArtifacts::grab(&window, ColorScheme::light), QStringLiteral("metadata-grid-light"));
}

TEST_F(MetadataRowTest, Renders)
{
    // Without this, the grab made right after hovering could catch the copy button in the middle
    // of its fade.
    const Motion::ScopedInstant instant;
    VisualArtifacts::Sheet sheet;
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        // Each scheme gets its own line of the sheet, dark above light, with the same four states
        // in the same order.
        const int line = scheme == ColorScheme::dark ? 0 : 1;
        MetadataRow* r = row(QStringLiteral("Sample Rate"), QStringLiteral("48 kHz"));
        sheet.add(line, QStringLiteral("rest"), VisualArtifacts::grab(r, scheme));
        hover(r, true);
        sheet.add(line, QStringLiteral("hover"), VisualArtifacts::grab(r, scheme));
        MetadataRow* big = row(QStringLiteral("Duration"), QStringLiteral("3:41.250"), true);
        sheet.add(line, QStringLiteral("emphasized"), VisualArtifacts::grab(big, scheme));
        MetadataRow* longer = row(QStringLiteral("Profile"), QStringLiteral("sRGB IEC61966-2.1 with a long description"));
        sheet.add(line, QStringLiteral("shortened"), VisualArtifacts::grab(longer, scheme));
    }
    sheet.save(QStringLiteral("metadata-row"));
}
