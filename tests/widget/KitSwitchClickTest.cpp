#include "Core/EffectiveScheme.h"
#include "Core/KitSwitch.h"
#include "Core/Motion.h"
#include "FakeClock.h"
#include "Platform/Facility.h"

#include <QTest>

#include <gtest/gtest.h>

// A pointer click holds back checkStateSet() while the state flips; the knob must slide all the same,
// both ways.
TEST(KitSwitch, PointerClickSlidesTheKnob)
{
    FakeClock clock;
    ScopedClock installed(&clock);
    KitSwitch s;
    EffectiveScheme::setOverride(&s, ColorScheme::light);
    s.resize(s.sizeHint());
    s.setCheckedSilently(true);
    EXPECT_DOUBLE_EQ(s.currentLook().knobX, 1);
    int toggles = 0;
    QObject::connect(&s, &QAbstractButton::toggled, [&] { ++toggles; });
    for (bool expected : {false, true}) {
        QTest::mouseClick(&s, Qt::LeftButton, {}, s.rect().center());
        clock.advance(1);
        EXPECT_EQ(s.isChecked(), expected);
        EXPECT_DOUBLE_EQ(s.currentLook().knobX, expected ? 1 : 0);
    }
    EXPECT_EQ(toggles, 2);
}
