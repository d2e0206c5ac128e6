#include "Core/Motion.h"
#include "MemoryDefaults.h"
#include "Services/SettingsStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(SettingsStore, NoStoredKeysGivesDefaultsAndWritesNothing)
{
    MemoryDefaults d;
    SettingsStore s(d);
    EXPECT_TRUE(s.showAutomatically());
    EXPECT_EQ(s.activeModules().size(), 6);
    EXPECT_EQ(d.writeCount(), 0);
}
