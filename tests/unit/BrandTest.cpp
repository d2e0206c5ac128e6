#include "Core/Brand.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Brand, LogoIsCompiledIn)
{
    ASSERT_TRUE(Brand::logo());
    EXPECT_GT(Brand::logo()->width(), 0);
}

TEST(Brand, DesktopFileNameIsTheInstalledEntry)
{
    QFile entry(QStringLiteral(QB_SOURCE_DIR "/resources/") + Brand::desktopFileName() + QStringLiteral(".desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << qPrintable(entry.fileName());
    EXPECT_TRUE(entry.readAll().contains("\nIcon=" + Brand::desktopFileName().toUtf8() + '\n'));
}

TEST(Brand, WindowIconComesInTheUsualSizesUpTo256)
{
    const QList<QSize> sizes = Brand::applicationIcon().availableSizes();
    for (int edge : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(edge, edge))) << edge;
    for (const QSize& s : sizes)
        EXPECT_LE(s.width(), 256) << "a window icon of " << s.width() << " px";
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
