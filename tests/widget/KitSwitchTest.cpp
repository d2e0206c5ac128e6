#include "Core/EffectiveScheme.h"
#include "Core/KitSwitch.h"
#include "Core/Motion.h"

#include <QTest>

#include <gtest/gtest.h>

// What the switch draws, not only its state: a click or Space must move the knob.
TEST(KitSwitch, KnobFollowsClicksSpaceAndARefusedChange)
{
    const Motion::ScopedInstant instant;
    KitSwitch s;
    EffectiveScheme::setOverride(&s, ColorScheme::light);
    s.resize(s.sizeHint());
    s.show();
    EXPECT_EQ(s.currentLook().knobX, 0);

    QTest::mouseClick(&s, Qt::LeftButton);
    EXPECT_TRUE(s.isChecked());
    EXPECT_EQ(s.currentLook().knobX, 1);

    s.setFocus();
    QTest::keyClick(&s, Qt::Key_Space);
    EXPECT_FALSE(s.isChecked());
    EXPECT_EQ(s.currentLook().knobX, 0);

    // A handler that refuses the change puts the state back; the knob stays with it.
    QObject::connect(&s, &QAbstractButton::toggled, &s, [&s](bool) { s.setCheckedSilently(false); });
    QTest::mouseClick(&s, Qt::LeftButton);
    EXPECT_FALSE(s.isChecked());
    EXPECT_EQ(s.currentLook().knobX, 0);

    s.setCheckedSilently(true);
    EXPECT_EQ(s.currentLook().knobX, 1);
}
