#include "Core/TextStyle.h"
#include "Core/Theme.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

TEST(ThemeFont, RampSizesArePixelSizes)
{
    const struct {
        QFont font;
        double px;
        QFont::Weight weight;
        bool mono;
    } rows[] = {
        {Theme::Font::sectionLabel(), 10, QFont::DemiBold, false}, {Theme::Font::title(), 14, QFont::DemiBold, false},
        {Theme::Font::body(), 12.5, QFont::Normal, false},         {Theme::Font::bodyMedium(), 12.5, QFont::Medium, false},
        {Theme::Font::caption(), 11, QFont::Normal, false},        {Theme::Font::captionMedium(), 11, QFont::Medium, false},
        {Theme::Font::micro(), 10, QFont::Medium, false},          {Theme::Font::mono(), 12, QFont::Medium, true},
        {Theme::Font::monoLarge(), 15, QFont::Medium, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.font.toString().toStdString());
        // QFont::pixelSize() returns whole pixels and could not tell 12.5 from 12, hence the
        // theme's own function.
        EXPECT_NEAR(Theme::Font::pixelSize(row.font), row.px, 1e-9);
        // What the font engine actually resolves: a 12.5 px font must not come out at 17 px.
        EXPECT_NEAR(QFontInfo(row.font).pixelSize(), row.px, 0.5 + 1e-9);
        EXPECT_EQ(row.font.weight(), row.weight);
        // Monospaced or not by the glyphs themselves (some mono faces do not flag themselves as such).
        const QFontMetricsF fm(row.font);
        EXPECT_EQ(fm.horizontalAdvance(QLatin1Char('i')) == fm.horizontalAdvance(QLatin1Char('W')), row.mono);
    }
    // QFontInfo reports the matched font, so this fails if another family stands in for the
    // requested one.
    EXPECT_EQ(QFontInfo(Theme::Font::body()).family(), QStringLiteral("Inter"));
}

TEST(ThemeFont, SectionLabelStyle)
{
    const TextStyle dark = sectionLabelStyle(ColorScheme::dark);
    EXPECT_EQ(dark.apply(QStringLiteral("Favorites")), QStringLiteral("FAVORITES"));
    EXPECT_NEAR(dark.font.letterSpacing(), 0.6, 1.0 / 64); // Qt keeps spacing in 1/64 pixel
    EXPECT_EQ(dark.font.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_EQ(Theme::Font::pixelSize(dark.font), 10);
    EXPECT_EQ(dark.color, QColor::fromRgbF(1, 1, 1, 0.5f));
    EXPECT_EQ(sectionLabelStyle(ColorScheme::light).color, QColor::fromRgbF(0, 0, 0, 0.58f));
}

TEST(ThemeFont, TextIsDrawnWithTheGlyphsOfItsOwnCharacters)
{
    // File names, clipboard text and tags are shown exactly as they are: no contextual alternate may
    // turn the x of "640x480" into a multiplication sign, nor a ligature join "->" or "fi".
    const QString texts[] = {QStringLiteral("gen-640x480.jpg"), QStringLiteral("a -> b <= c != d"),
                             QStringLiteral("office fi ffl"), QStringLiteral("1/2 3x 0x1F ###")};
    const QFont fonts[] = {Theme::Font::sectionLabel(), Theme::Font::title(), Theme::Font::body(),
                           Theme::Font::bodyMedium(), Theme::Font::caption(), Theme::Font::captionMedium(),
                           Theme::Font::micro(), Theme::Font::mono(), Theme::Font::monoLarge()};
    for (const QFont& font : fonts) {
        for (const QString& text : texts) {
            SCOPED_TRACE((font.toString() + " / " + text).toStdString());
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            ASSERT_EQ(runs.size(), 1);
            EXPECT_EQ(runs.first().glyphIndexes(), runs.first().rawFont().glyphIndexesForString(text));
        }
    }
}
