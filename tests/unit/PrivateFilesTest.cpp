#include "Platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// An installed program finds its own files in lib/quillbay beside bin/; a program in the build tree
// finds them beside itself; with neither, the installed place is named.
TEST(PrivateFilesTest, TheInstalledFolderComesFirstThenTheProgramsOwn)
{
    const QTemporaryDir root;
    const QString bin = root.filePath("usr/bin");
    const QString lib = root.filePath("usr/lib/quillbay");
    const QString name = QStringLiteral("quillbay-thumbnail");
    ASSERT_EQ(PrivateFiles::installedFolder(bin), lib);
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(lib));
    auto touch = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };

    EXPECT_EQ(PrivateFiles::path(name, bin), lib + "/" + name) << "neither: the installed place";
    touch(bin + "/" + name);
    EXPECT_EQ(PrivateFiles::path(name, bin), bin + "/" + name) << "the build tree's layout";
    touch(lib + "/" + name);
    EXPECT_EQ(PrivateFiles::path(name, bin), lib + "/" + name) << "installed wins";
}
