/*
 * Checks that the logo and the application icon are built into the program, and that a picture
 * lookup walks its folders in order until one holds a readable PNG.
 */
#include "Core/Brand.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Brand, LogoIsCompiledIn)
{
    ASSERT_TRUE(Brand::logo());
    EXPECT_GT(Brand::logo()->width(), 0);
    EXPECT_FALSE(Brand::applicationIcon().isNull());
}

TEST(Brand, LooksInEachFolderInOrderAndSkipsUnreadableFiles)
{
    QTemporaryDir first, second, third;
    // The first folder has no picture, the second a file that is not a PNG, the third the real one.
    QFile broken(second.filePath(QStringLiteral("Mark.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    QImage img(8, 4, QImage::Format_ARGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(third.filePath(QStringLiteral("Mark.png"))));

    const auto found = Brand::image(QStringLiteral("Mark"), {first.path(), second.path(), third.path()});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), QSize(8, 4));
    // Without the third folder nothing readable is left, so the result is empty, as it is for an
    // empty folder list.
    EXPECT_FALSE(Brand::image(QStringLiteral("Mark"), {first.path(), second.path()}));
    EXPECT_FALSE(Brand::image(QStringLiteral("Mark"), {}));
    EXPECT_EQ(Brand::searchFolders().constFirst(), QStringLiteral(":/"));
}
