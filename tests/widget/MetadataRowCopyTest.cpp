#include "Core/MetadataRow.h"
#include "FakePasteboard.h"
#include "FakePlatform.h"
#include "MemoryDefaults.h"
#include "Services/SettingsStore.h"

#include <gtest/gtest.h>

// The copy button writes through the same pasteboard as the clipboard history: the whole value only.
TEST(MetadataRowCopy, WritesTheWholeValueToThePasteboard)
{
    FakePasteboard pasteboard;
    Platform::ScopedInstall<Pasteboard> installPasteboard(&pasteboard);
    FakeHaptics haptics;
    Platform::ScopedInstall<Haptics> installHaptics(&haptics);
    MemoryDefaults defaults;
    SettingsStore settings(defaults);

    const QString value = QStringLiteral("Display P3 with a rather long profile description");
    MetadataRow row(QStringLiteral("Color Space"), value);
    row.setSettings(&settings);
    row.resize(120, 24);
    row.copy();
    EXPECT_EQ(pasteboard.contents.string, value);
    EXPECT_EQ(pasteboard.ownWrites, 2); // cleared, then written
    EXPECT_EQ(haptics.count, 1);

    settings.setHapticFeedback(false);
    row.copy();
    EXPECT_EQ(haptics.count, 1);
}
