/*
 * Checks that the symbol table and the icon theme fit together. One test renders each table entry,
 * inspects its colour and adds it to a sheet for viewing; the others cover names outside the
 * table, symbols that must differ from one another, and duplicate names.
 */
#include "Platform/Symbols.h"

#include "VisualArtifacts.h"

#include <QIcon>

#include <gtest/gtest.h>

TEST(Symbols, EveryEntryRendersFromTheIconTheme)
{
    // Has to come before the theme lookups below, which depend on the icon theme being set up.
    Symbols::ensureIconTheme();
    VisualArtifacts::Sheet sheet;
    int i = 0;
    for (const Symbols::Entry& e : Symbols::table()) {
        SCOPED_TRACE(e.symbol);
        EXPECT_TRUE(QIcon::hasThemeIcon(QString::fromLatin1(e.icon))) << e.icon;
        const QColor tint = QColor::fromRgbF(0.894f, 0.243f, 0.667f);
        const QImage img = Symbols::render(QString::fromLatin1(e.symbol), 20, QFont::Medium, tint, 2);
        ASSERT_FALSE(img.isNull());
        // Drawn in the tint: the most opaque pixel has the tint's colour.
        QRgb best = 0;
        // Edge pixels are partly transparent and their colour is less exact, so the colour is read
        // from the first pixel with the highest alpha.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) > qAlpha(best))
                    best = img.pixel(x, y);
        EXPECT_EQ(qAlpha(best), 255);
        // A tolerance of 2 allows for rounding when the colour is converted to 8 bits and back
        // from premultiplied form.
        EXPECT_NEAR(qRed(best), tint.red(), 2);
        EXPECT_NEAR(qBlue(best), tint.blue(), 2);

        // The cell is 72 by 40 points, or 144 by 80 pixels at 2×, so the point (36, 20) used below
        // is its centre.
        QImage cell(QSize(72, 40) * 2, QImage::Format_ARGB32_Premultiplied);
        cell.setDevicePixelRatio(2);
        cell.fill(VisualArtifacts::backdrop(ColorScheme::dark));
        QPainter p(&cell);
        Symbols::draw(p, QPointF(36, 20), QString::fromLatin1(e.symbol), 16, QFont::Medium, Qt::white);
        // Finishes painting before the image is copied into the sheet.
        p.end();
        // Integer division puts eight symbols in a row: 0 to 7 in row 0, 8 to 15 in row 1.
        sheet.add(i++ / 8, QString::fromLatin1(e.symbol), cell);
    }
    sheet.save(QStringLiteral("symbols"));
}

TEST(Symbols, NamesOutsideTheTableDrawNothing)
{
    EXPECT_FALSE(Symbols::iconName(u"no.such.symbol"));
    EXPECT_TRUE(Symbols::render(u"no.such.symbol", 12, QFont::Normal, Qt::white).isNull());
    EXPECT_EQ(Symbols::iconName(u"pin.fill"), QStringLiteral("view-pin-symbolic"));
    // The filled and hollow hearts are different pictures.
    EXPECT_NE(Symbols::render(u"heart", 14, QFont::Normal, Qt::white), Symbols::render(u"heart.fill", 14, QFont::Normal, Qt::white));
    // A name that fell back to its base symbol's icon would render the same picture and fail here.
    EXPECT_NE(Symbols::render(u"pin", 14, QFont::Normal, Qt::white), Symbols::render(u"pin.slash", 14, QFont::Normal, Qt::white));
}

TEST(Symbols, TableHasOneEntryPerName)
{
    QSet<QString> seen;
    for (const Symbols::Entry& e : Symbols::table())
        {
        const QString name = QString::fromLatin1(e.symbol);
        // Looked up before it is inserted, so the second appearance of a name is the one reported.
        EXPECT_FALSE(seen.contains(name)) << e.symbol;
        seen.insert(name);
    }
}
