/*
 * Checks how files are sorted into kinds and how folders are recognised. The table relies on names
 * alone, since none of its files is created, while the folder checks use a real temporary
 * directory.
 */
#include "Platform/TypeConformance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TypeConformance, KindsByNameAndByFolder)
{
    using K = TypeConformance::Kind;
    struct Case {
        const char* name;
        K kind;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"a.png", K::Image, true},       {"a.JPG", K::Image, true},    {"a.heic", K::Image, true},
        {"a.psd", K::Image, true},       {"a.svg", K::Image, true},    {"a.mp3", K::Audio, true},
        {"a.flac", K::Audio, true},      {"a.caf", K::Audio, true},    {"a.aiff", K::Audio, true},
        {"a.wav", K::Audio, true},       {"a.m4a", K::Audio, true},    {"a.mp4", K::Audio, false},
        {"a.mp4", K::Audiovisual, true}, {"a.mp3", K::Image, false},   {"a.txt", K::Image, false},
        {"a.txt", K::Audio, false},      {"a.caf", K::Image, false},   {"notes", K::Folder, false},
        {"a.w64", K::Audio, true},       {"a.EC3", K::Audio, true},    {"a.weba", K::Audiovisual, true},
        {"a.asf", K::Audio, false},      {"a.asf", K::Audiovisual, true},
    };
    // Upper case extensions count as well, and a.mp4 shows that an audiovisual file is not also
    // audio.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TypeConformance::conforms(QString::fromLatin1(c.name), c.kind, true), c.expected);
    }
    QTemporaryDir dir;
    // The image extension is deliberate: what is on the disk decides, not the name.
    ASSERT_TRUE(QDir(dir.path()).mkdir("photos.png"));
    EXPECT_TRUE(TypeConformance::isFolder(dir.path() + "/photos.png"));
    EXPECT_FALSE(TypeConformance::isFolder(dir.path() + "/missing"));
}
