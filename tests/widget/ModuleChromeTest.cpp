/*
 * Checks the frame around an open tool: a header with back control, title, summary and actions,
 * then the strip of tools, then the content. The header's geometry comes from a static function
 * and is tested as plain numbers, without a widget. The frame itself is tested live, with settings
 * held in memory that decide which tools the strip lists. The last test saves a picture for each
 * scheme.
 */
#include "Core/GlyphButton.h"
#include "MemoryDefaults.h"
#include "Modules/ModuleBackControl.h"
#include "Modules/ModuleChrome.h"
#include "Modules/ModuleStrip.h"
#include "Services/SettingsStore.h"
#include "support/WidgetRender.h"

#include <QHBoxLayout>
#include <QLabel>

#include <gtest/gtest.h>

// The same header is laid out at three widths. Title and actions keep their size, while the
// summary is first shortened and then dropped.
TEST(ModuleChromeLayout, TheSummaryGivesWayFirst)
{
    const QString title = QStringLiteral("Clipboard");
    const QString summary = QStringLiteral("Everything you copied, searchable and pinned");
    const QSizeF actions(60, 22);

    const ModuleChrome::HeaderLayout wide = ModuleChrome::headerLayout(640, title, summary, actions);
    EXPECT_EQ(wide.back, QRectF(12, 9, 26, 26));
    // The back control ends at 12 + 26 = 38, and a gap of 10 puts the title at 48.
    EXPECT_DOUBLE_EQ(wide.title.left(), 48);
    // The actions end 12 short of the right edge, so they start at 568 and the summary stops at
    // 558. Their middle is at y 22, level with the back control's.
    EXPECT_EQ(wide.actions, QRectF(640 - 12 - 60, 11, 60, 22));
    EXPECT_EQ(wide.summaryText, summary);
    EXPECT_DOUBLE_EQ(wide.summary.right(), wide.actions.left() - 10);

    const ModuleChrome::HeaderLayout narrow = ModuleChrome::headerLayout(300, title, summary, actions);
    EXPECT_EQ(narrow.title.size(), wide.title.size()); // the title keeps its width
    EXPECT_EQ(narrow.actions.size(), wide.actions.size());
    EXPECT_TRUE(narrow.summaryText.endsWith(QChar(0x2026)));
    // At least 32 pixels stay free between title and summary, however short the summary gets.
    EXPECT_GE(narrow.summary.left(), narrow.title.right() + 10 + 12 + 10);

    const ModuleChrome::HeaderLayout none = ModuleChrome::headerLayout(140, title, summary, std::nullopt);
    // At 140 there is no room for a summary even without actions, so its rectangle is empty.
    EXPECT_TRUE(none.summary.isEmpty());
}

TEST(ModuleChrome, FrameRowsAndBackControl)
{
    MemoryDefaults defaults;
    SettingsStore settings(defaults);
    int backs = 0;
    ModuleChrome chrome(VarekModule::clipboard, [&] { ++backs; }, settings);
    auto* content = new QWidget;
    chrome.setContent(content);
    chrome.resize(640, 300);
    chrome.show();
    // Header and strip take the top 106 pixels and the content gets the rest, 300 - 106 = 194.
    EXPECT_EQ(content->geometry(), QRect(0, 106, 640, 194));
    EXPECT_EQ(chrome.strip()->modules(), settings.activeModules());
    EXPECT_EQ(chrome.backControl()->toolTip(), "Back to tools");
    chrome.backControl()->click();
    EXPECT_EQ(backs, 1);

    // The strip follows the active tools; with none it is empty and the rows keep their place.
    settings.setEnabledModules({});
    EXPECT_TRUE(chrome.strip()->modules().isEmpty());
    EXPECT_EQ(content->geometry(), QRect(0, 106, 640, 194));

    EXPECT_EQ(ModuleBackControl::look(0).opacity, 0.9);
    EXPECT_EQ(ModuleBackControl::look(1).opacity, 1.0);
    EXPECT_DOUBLE_EQ(ModuleBackControl::look(1).scale, 1.06);
}

TEST(ModuleChrome, Renders)
{
    MemoryDefaults defaults;
    SettingsStore settings(defaults);
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        ModuleChrome chrome(VarekModule::clipboard, {}, settings);
        auto* actions = new QWidget;
        auto* row = new QHBoxLayout(actions);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new GlyphButton(QStringLiteral("trash"), QStringLiteral("Clear history"), true, {}));
        chrome.setActions(actions);
        chrome.resize(640, 200);
        saveArtifact("frame", scheme == ColorScheme::dark ? "chrome-dark" : "chrome-light", renderWidget(&chrome, scheme));
    }
}
