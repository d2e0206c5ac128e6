/*
 * Exercises InlineSearchField in a real, active window next to a second line edit that exists to
 * take the focus away. Focus can be set through setFocused() or move by itself, and both ways must
 * end in the same flag, signal and ring. Tests that look at end states make motion instant; the
 * one about fading installs a FakeClock and steps it.
 */
#include "Core/EffectiveScheme.h"
#include "Core/FocusRing.h"
#include "Core/InlineSearchField.h"
#include "Core/SymbolButton.h"
#include "Core/Theme.h"

#include "FakeClock.h"
#include "Platform/Facility.h"
#include "VisualArtifacts.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class InlineSearchFieldTest : public ::testing::Test {
protected:
    InlineSearchFieldTest()
    {
        EffectiveScheme::setOverride(&window, ColorScheme::dark);
        window.resize(260, 40);
        field = new InlineSearchField(QStringLiteral("Search"), &window);
        field->setGeometry(10, 8, 240, 24);
        other = new QLineEdit(&window);
        // It lies below the 40-point-high window and is never seen, but it can still hold the
        // focus.
        other->setGeometry(10, 60, 50, 20);
        window.show();
        QApplication::setActiveWindow(&window);
        // EXPECT and not ASSERT, because ASSERT returns from the function and a constructor does
        // not allow that. Without an active window the focus checks would fail.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    InlineSearchField* field;
    QLineEdit* other;
};

} // namespace

TEST_F(InlineSearchFieldTest, ClearButtonShowsOnlyWithText)
{
    const Motion::ScopedInstant instant;
    EXPECT_EQ(field->height(), 24);
    EXPECT_FALSE(field->clearButton()->isRevealed());
    // While hidden the button lets clicks through, so they reach what lies beneath it.
    EXPECT_TRUE(field->clearButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QSignalSpy text(field, &InlineSearchField::textChanged);
    field->setFocused(true);
    QTest::keyClicks(field->lineEdit(), QStringLiteral("a"));
    EXPECT_EQ(field->text(), QStringLiteral("a"));
    EXPECT_TRUE(field->clearButton()->isRevealed());
    EXPECT_EQ(field->clearButton()->opacity(), 1);
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_EQ(field->text(), QString());
    // One signal for the typed letter and one for the clearing.
    EXPECT_EQ(text.count(), 2);
    EXPECT_FALSE(field->clearButton()->isRevealed());
    EXPECT_EQ(field->clearButton()->opacity(), 0);
}

TEST_F(InlineSearchFieldTest, FocusIsBoundBothWaysAndDrawsTheRing)
{
    const Motion::ScopedInstant instant;
    other->setFocus();
    // Made after the other field took the focus, so the count starts from a settled state.
    QSignalSpy focus(field, &InlineSearchField::focusedChanged);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->currentLook().ring.alpha(), 0);
    // The owner moves focus in through the flag...
    field->setFocused(true);
    EXPECT_TRUE(field->lineEdit()->hasFocus());
    EXPECT_TRUE(field->isFocused());
    EXPECT_NEAR(field->currentLook().ring.alphaF(), 1, 1e-4);
    EXPECT_EQ(field->currentLook().ring.rgb(), FocusRing::pen(EffectiveScheme::of(field)).color().rgb());
    // ...and hears when focus leaves by other means.
    other->setFocus();
    EXPECT_FALSE(field->isFocused());
    // One change in and one out; the move made by setFocused() is reported once, not twice.
    EXPECT_EQ(focus.count(), 2);
    EXPECT_EQ(field->currentLook().ring.alpha(), 0);
    // Without focus the faint fill stays.
    EXPECT_NEAR(field->currentLook().fill.alphaF(), 0.065, 1e-4);
    EXPECT_NEAR(InlineSearchField::look(ColorScheme::light, 0).fill.alphaF(), 0.045, 1e-4);
}

TEST_F(InlineSearchFieldTest, RingAndClearButtonFadeWithQuick)
{
    other->setFocus();
    FakeClock clock;
    // Installed before the focus moves, so that the fade started by setFocused() runs on this
    // clock.
    const ScopedClock install(&clock);
    field->setFocused(true);
    // Steps just to the first due tick, which leaves the ring between its two ends.
    clock.advance(clock.nextDueIn());
    const double partway = field->currentLook().ring.alphaF();
    EXPECT_GT(partway, 0);
    EXPECT_LT(partway, 1);
    // Four times the response is long enough for the ring to settle within the tolerance.
    clock.advance(Motion::quick().response() * 4);
    EXPECT_NEAR(field->currentLook().ring.alphaF(), 1, 1e-4);
    field->setText(QStringLiteral("x"));
    clock.advance(clock.nextDueIn());
    EXPECT_GT(field->clearButton()->opacity(), 0);
    EXPECT_LT(field->clearButton()->opacity(), 1);
    // Lets the button's fade run on while the fake clock is still installed.
    clock.advance(2);
}

TEST_F(InlineSearchFieldTest, Renders)
{
    const Motion::ScopedInstant instant;
    VisualArtifacts::Sheet sheet;
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        EffectiveScheme::setOverride(&window, scheme);
        const int row = scheme == ColorScheme::dark ? 0 : 1;
        // Text and focus are left over from the previous scheme, so both are reset before the
        // "empty" picture.
        field->setText(QString());
        other->setFocus();
        sheet.add(row, QStringLiteral("empty"), VisualArtifacts::grab(field, scheme));
        field->setFocused(true);
        sheet.add(row, QStringLiteral("focused"), VisualArtifacts::grab(field, scheme));
        field->setText(QStringLiteral("invoice"));
        sheet.add(row, QStringLiteral("with text"), VisualArtifacts::grab(field, scheme));
    }
    sheet.save(QStringLiteral("search-field"));
}
