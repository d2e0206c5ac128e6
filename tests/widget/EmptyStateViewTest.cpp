/*
 * Checks the placeholder made of a symbol, a message and an optional hint. The layout is a static
 * function of the area and texts, so spacing, centring and wrapping are tested without a widget. A
 * real widget on a fake clock then shows that hiding follows the caller's animation, and the last
 * test saves pictures in both schemes.
 */
#include "Core/EmptyStateView.h"

#include "FakeClock.h"
#include "Platform/Facility.h"
#include "Platform/Symbols.h"
#include "VisualArtifacts.h"

#include <gtest/gtest.h>

TEST(EmptyStateView, ColumnSpacingAndCentring)
{
    const QSizeF area(400, 300);
    // Without a hint the column is only symbol and message, and it is this shorter column that
    // gets centred.
    const auto bare = EmptyStateView::layout(area, QStringLiteral("Nothing copied yet"), std::nullopt);
    EXPECT_FALSE(bare.hint);
    EXPECT_DOUBLE_EQ(bare.message.top() - bare.symbol.bottom(), 9);
    EXPECT_EQ(bare.symbol.width(), Symbols::boxSize(19));
    // The column sits in the middle of the area, not at its top.
    EXPECT_NEAR(bare.symbol.top() + (bare.message.bottom() - bare.symbol.top()) / 2, 150, 0.5);
    EXPECT_NEAR(bare.message.center().x(), 200, 0.5);

    const auto hinted = EmptyStateView::layout(area, QStringLiteral("That isn't an image"),
                                               QStringLiteral("Try a PNG, JPEG, HEIC, TIFF or RAW file"));
    ASSERT_TRUE(hinted.hint);
    // The hint sits closer to the message than the message does to the symbol, 3 against 9.
    EXPECT_DOUBLE_EQ(hinted.hint->top() - hinted.message.bottom(), 3);
    // With a hint the column ends at the hint's bottom, so the whole block moves up to stay
    // centred on 150.
    EXPECT_NEAR(hinted.symbol.top() + (hinted.hint->bottom() - hinted.symbol.top()) / 2, 150, 0.5);

    // In a narrow area long text wraps onto several centred lines.
    const auto narrow = EmptyStateView::layout(QSizeF(90, 300), QStringLiteral("Drop an audio file here"), std::nullopt);
    EXPECT_LE(narrow.message.width(), 90);
    // One and a half times the single-line height can only be reached with a second line.
    EXPECT_GT(narrow.message.height(), bare.message.height() * 1.5);
}

TEST(EmptyStateView, GoesAwayUnderTheCallersAnimation)
{
    FakeClock clock;
    const ScopedClock install(&clock);
    QWidget window;
    auto* view = new EmptyStateView(QStringLiteral("doc"), QStringLiteral("Nothing here"), std::nullopt, &window);
    // A child of a hidden window never counts as visible, so without this the checks below would
    // fail whatever the view does.
    window.show();
    // The view takes its animation from the enclosing transaction and has to stay visible until
    // the fade is over.
    Motion::withAnimation(Motion::glide(), [&] { view->setPresented(false); });
    EXPECT_TRUE(view->isVisible()); // still fading out
    clock.advance(2);
    EXPECT_FALSE(view->isVisible());
    view->setPresented(true); // no transaction: at once
    EXPECT_TRUE(view->isVisible());
    // Showing it again outside a transaction must not schedule anything.
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST(EmptyStateView, Renders)
{
    VisualArtifacts::Sheet sheet;
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        const int row = scheme == ColorScheme::dark ? 0 : 1;
        EmptyStateView plain(QStringLiteral("list.clipboard"), QStringLiteral("Nothing copied yet"));
        plain.resize(240, 130);
        sheet.add(row, QStringLiteral("message"), VisualArtifacts::grab(&plain, scheme));
        EmptyStateView hinted(QStringLiteral("exclamationmark.triangle"), QStringLiteral("That isn't an audio file"),
                              QStringLiteral("Try WAV, AIFF, MP3, M4A, FLAC or CAF"));
        hinted.resize(240, 130);
        sheet.add(row, QStringLiteral("with hint"), VisualArtifacts::grab(&hinted, scheme));
    }
    sheet.save(QStringLiteral("empty-state"));
}
