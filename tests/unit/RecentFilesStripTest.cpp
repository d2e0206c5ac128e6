/*
 * Checks the texts, counts and colours of the recent files strip through its static functions, so
 * no widget is built. One table ties the number of files and the expanded state to the header, the
 * toggle and the overflow label.
 */
#include "Modules/RecentFilesStrip.h"

#include <gtest/gtest.h>

namespace {

// Paths are numbered from 0, so the entries differ and the first one can be recognised.
QList<RecentFile> files(int n)
{
    QList<RecentFile> out;
    for (int i = 0; i < n; ++i)
        out.append({QStringLiteral("/f/%1").arg(i), QStringLiteral("%1").arg(i), "s", 0});
    return out;
}

// An empty optional means that the label is not shown at all.
struct StripCase {
    const char* name;
    int count;
    bool expanded;
    int inlineCount;
    const char* header;
    std::optional<QString> toggle;
    std::optional<QString> overflow;
};

TEST(RecentFilesStripText, HeaderToggleInlineAndOverflowFollowTheCount)
{
    // At most three files are inline and the rest become the overflow: 4 gives +1, 20 gives +17. A
    // single file needs no toggle. Opening the strip changes header and toggle but not the inline
    // count or overflow, as 12 still gives 3 and +9.
    const StripCase cases[] = {
        {"one", 1, false, 1, "Recent", std::nullopt, std::nullopt},
        {"two", 2, false, 2, "Recent", "Show all · 2", std::nullopt},
        {"three", 3, false, 3, "Recent", "Show all · 3", std::nullopt},
        {"four", 4, false, 3, "Recent", "Show all · 4", "+1"},
        {"twenty", 20, false, 3, "Recent", "Show all · 20", "+17"},
        {"twelve open", 12, true, 3, "All recent · 12", "Show less", "+9"},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<RecentFile> items = files(c.count);
        const QList<RecentFile> shown = RecentFilesStrip::inlineItems(items);
        EXPECT_EQ(shown.size(), c.inlineCount);
        EXPECT_EQ(shown.first(), items.first());
        EXPECT_EQ(RecentFilesStrip::headerTitle(c.count, c.expanded), QString::fromUtf8(c.header));
        EXPECT_EQ(RecentFilesStrip::toggleTitle(c.count, c.expanded), c.toggle);
        EXPECT_EQ(RecentFilesStrip::overflowTitle(c.count), c.overflow);
    }
    EXPECT_EQ(RecentFilesStrip::overflowHelp(4), "1 more · show all");
    EXPECT_EQ(RecentFilesStrip::height(false), 82);
    EXPECT_EQ(RecentFilesStrip::height(true), 168);
}

TEST(RecentFilesStripText, EntriesWashOnHoverAndOutlineWhilePlaying)
{
    using E = RecentFilesStrip::Entry;
    // The two flags after the style are hover and playing: hover gives half an outline, playing a
    // full one.
    EXPECT_EQ(E::look(ColorScheme::dark, E::Style::chip, false, false, true).outlineOpacity, 0);
    EXPECT_EQ(E::look(ColorScheme::dark, E::Style::chip, true, false, true).outlineOpacity, 0.5);
    EXPECT_EQ(E::look(ColorScheme::dark, E::Style::chip, false, true, true).outlineOpacity, 1);
    EXPECT_EQ(E::look(ColorScheme::dark, E::Style::row, false, false, true).fill.alpha(), 0);
    EXPECT_NE(E::look(ColorScheme::light, E::Style::row, true, false, true).fill.alpha(), 0);
    // With the last flag off the whole entry fades to 0.6, even under the pointer.
    EXPECT_EQ(E::look(ColorScheme::light, E::Style::row, true, false, false).opacity, 0.6);
}

} // namespace
