/*
 * Checks the tool selector: the strip of tiles, the settings gear with its update dot, and the
 * notice shown when no tool is enabled. The view is built on the view model, settings and update
 * service of NotchRootFixture, so the tests change those and watch the view follow, or send it
 * keys and clicks and read the selection back from the view model. Requests to open the settings
 * are written to the fixture's log by section name.
 */
#include "NotchRootFixture.h"

#include "Core/EmptyStateView.h"
#include "Core/GlyphButton.h"
#include "Modules/ModuleStrip.h"
#include "Notch/SelectorView.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>

namespace {

class SelectorFixture : public NotchRootFixture {
protected:
    // Builds the selector on first use at a fixed size, which the geometry checks below count on.
    // The callback logs the section asked for instead of opening a window.
    SelectorView& selector()
    {
        if (!selector_) {
            selector_ = std::make_unique<SelectorView>(
                viewModel,
                SelectorView::Services{&settings, &updates,
                                       [this](SettingsSection s) { log.append(s.rawValue()); }});
            selector_->resize(588, 112);
            selector_->show();
        }
        return *selector_;
    }
    // Sends a key press with `text` and answers whether the selector took it.
    bool press(const QString& text, int key = 0)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        // A new key event starts out accepted. Clearing the flag first means that a true answer
        // comes from a handler that took the key.
        e.setAccepted(false);
        QApplication::sendEvent(&selector(), &e);
        return e.isAccepted();
    }

    std::unique_ptr<SelectorView> selector_;
};

} // namespace

// The digit's value counts from one: with three tools "1" is the first and "3" the third, while
// "0" and "4" lie outside and choose nothing. Digits of other scripts count by their value. The
// bold two takes two UTF-16 units, so the first character has to be read as a whole code point.
TEST(SelectorView, DigitKeysChooseByPosition)
{
    const VarekModuleList three{VarekModule::clipboard, VarekModule::assets, VarekModule::audioInfo};
    struct Case {
        QString text;
        VarekModuleList modules;
        std::optional<VarekModule> expected;
    };
    const Case cases[] = {
        {QStringLiteral("3"), three, VarekModule::audioInfo},
        {QStringLiteral("1"), three, VarekModule::clipboard},
        {QStringLiteral("4"), three, std::nullopt},
        {QStringLiteral("0"), three, std::nullopt},
        {QStringLiteral("a"), three, std::nullopt},
        {QString(), three, std::nullopt},
        {QStringLiteral("2"), {}, std::nullopt},
        {QStringLiteral("23"), three, VarekModule::assets},          // the first character only
        {QString(QChar(0x0663)), three, VarekModule::audioInfo},     // Arabic-Indic three
        {QString(QChar(0x0967)), three, VarekModule::clipboard},     // Devanagari one
        {QString::fromUcs4(U"\U0001D7D0"), three, VarekModule::assets}, // mathematical bold two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(SelectorView::moduleForKey(c.text, c.modules), c.expected);
    }
}

TEST_F(SelectorFixture, HandledDigitsSelectAndOthersTravelOn)
{
    // Six tools are ordered but only the first three are enabled. Positions count the enabled
    // ones, so "4" does not reach the disabled color tool.
    settings.setModuleOrder({VarekModule::clipboard, VarekModule::assets, VarekModule::audioInfo, VarekModule::color,
                             VarekModule::projects, VarekModule::imageInfo});
    settings.setEnabledModules({VarekModule::clipboard, VarekModule::assets, VarekModule::audioInfo});
    viewModel.expand(std::nullopt, false);
    // Keys the selector has no use for are left unaccepted, so that a parent can still handle
    // them. Escape is one of them.
    EXPECT_FALSE(press(QStringLiteral("4"), Qt::Key_4));
    EXPECT_FALSE(press(QStringLiteral("0"), Qt::Key_0));
    EXPECT_FALSE(press(QStringLiteral("x"), Qt::Key_X));
    EXPECT_FALSE(press(QString(), Qt::Key_Escape));
    EXPECT_EQ(viewModel.selection(), std::nullopt);
    EXPECT_TRUE(press(QStringLiteral("3"), Qt::Key_3));
    EXPECT_EQ(viewModel.selection(), VarekModule::audioInfo);
}

TEST_F(SelectorFixture, NoToolsShowsTheNoticeAndTakesNoKeys)
{
    // The view is built before the tools are taken away, so the notice has to appear through the
    // change of settings and not at construction.
    SelectorView& view = selector();
    EXPECT_TRUE(view.showsToolStrip());
    EXPECT_EQ(view.focusPolicy(), Qt::StrongFocus);
    settings.setEnabledModules({});
    EXPECT_FALSE(view.showsToolStrip());
    EXPECT_TRUE(view.emptyState()->isVisible());
    EXPECT_EQ(view.emptyState()->message(), QStringLiteral("No tools enabled"));
    EXPECT_EQ(view.emptyState()->hint(), QStringLiteral("Choose your tools in Settings ▸ Modules"));
    EXPECT_EQ(view.emptyState()->symbol(), QStringLiteral("square.grid.2x2"));
    // With nothing to choose the selector leaves the focus chain, and a digit sent to it directly
    // is not taken either.
    EXPECT_EQ(view.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(press(QStringLiteral("1"), Qt::Key_1));
    settings.insertEnabledModule(VarekModule::color);
    EXPECT_TRUE(view.showsToolStrip());
    EXPECT_EQ(view.strip()->modules(), VarekModuleList{VarekModule::color});
}

TEST_F(SelectorFixture, TilesSelectThroughTheViewModel)
{
    viewModel.expand(std::nullopt, false);
    SelectorView& view = selector();
    EXPECT_DOUBLE_EQ(view.strip()->openness(), 1);
    EXPECT_EQ(view.strip()->geometry().top(), 4);
    // Emitting the strip's own signal stands for a click on a tile and tests the connection from
    // strip to view model by itself.
    Q_EMIT view.strip()->selected(VarekModule::projects);
    EXPECT_EQ(viewModel.selection(), VarekModule::projects);
}

TEST_F(SelectorFixture, GearSectionHelpAndDotFollowTheUpdateState)
{
    struct Case {
        const char* name;
        UpdateService::State state;
        bool available;
    };
    const Case cases[] = {
        {"idle", UpdateService::State::idle(), false},
        {"checking", UpdateService::State::checking(), false},
        {"current", UpdateService::State::current(), false},
        {"available", UpdateService::State::available({QStringLiteral("2.0"), QUrl(QStringLiteral("https://x.invalid")), {}}),
         true},
        {"failed", UpdateService::State::failed(QStringLiteral("offline")), false},
    };
    SelectorView& view = selector();
    // The gear sits 12 from the right edge: x is 588 - 12 - 22 = 554, and it ends at 576. The dot
    // spans 571 to 577 and starts at y 9, so it reaches one pixel beyond the gear's right edge and
    // one above its top.
    EXPECT_EQ(view.gear()->geometry(), QRect(588 - 12 - 22, 10, 22, 22));
    EXPECT_EQ(view.updateDotRect(), QRectF(588 - 12 - 6 + 1, 9, 6, 6));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for each state, so the entry compared below comes from this state's
        // click alone. The gear leads to the about section while an update is available and to the
        // general one otherwise.
        log.clear();
        updates.setState(c.state);
        EXPECT_EQ(view.showsUpdateDot(), c.available);
        EXPECT_EQ(view.gear()->toolTip(), c.available ? QStringLiteral("Settings — an update is available")
                                                      : QStringLiteral("Settings"));
        view.gear()->click();
        EXPECT_EQ(log, QStringList{c.available ? QStringLiteral("about") : QStringLiteral("general")});
    }
}

TEST_F(SelectorFixture, TabAndTheArrowsWalkTheTilesAndTheGear)
{
    settings.setModuleOrder({VarekModule::clipboard, VarekModule::assets, VarekModule::audioInfo, VarekModule::color,
                             VarekModule::projects, VarekModule::imageInfo});
    settings.setEnabledModules({VarekModule::clipboard, VarekModule::assets, VarekModule::audioInfo});
    viewModel.expand(std::nullopt, false);
    SelectorView& view = selector();
    // Focus changes take effect only in an active window, and the helper below sends its keys to
    // whichever widget has the focus at that moment.
    QApplication::setActiveWindow(&view);
    view.setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(view.strip()->keyboardTile(), std::nullopt) << "no ring before the keyboard moves";
    ASSERT_NE(view.gear()->focusPolicy() & Qt::TabFocus, 0) << "the gear cannot be reached";

    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(QApplication::focusWidget(), k, mods); };
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::optional<int> tile; // none: the gear has the focus
    };
    // The tiles share one stop in the tab order. Tab enters on the first tile and Shift+Tab on the
    // last; the arrows move between tiles and stop at the end without wrapping. The steps run in
    // sequence, each starting from where the one before it ended.
    const Step steps[] = {
        {Qt::Key_Tab, {}, 0},
        {Qt::Key_Right, {}, 1},
        {Qt::Key_Right, {}, 2},
        {Qt::Key_Right, {}, 2}, // the last tile
        {Qt::Key_Tab, {}, std::nullopt},
        {Qt::Key_Tab, {}, 0},
        {Qt::Key_Backtab, Qt::ShiftModifier, std::nullopt},
        {Qt::Key_Backtab, Qt::ShiftModifier, 2},
        {Qt::Key_Left, {}, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QKeySequence(s.key | s.mods).toString().toStdString());
        key(s.key, s.mods);
        if (s.tile) {
            EXPECT_TRUE(view.hasFocus());
            EXPECT_EQ(view.strip()->keyboardTile(), s.tile);
        } else {
            EXPECT_TRUE(view.gear()->hasFocus());
            EXPECT_EQ(view.strip()->keyboardTile(), std::nullopt);
        }
    }
    // Moving the ring selects nothing. Return then opens the tile under it, which is number 1
    // counted from zero: assets.
    EXPECT_EQ(viewModel.selection(), std::nullopt);
    key(Qt::Key_Return);
    EXPECT_EQ(viewModel.selection(), VarekModule::assets);

    // Space on the gear opens the settings.
    viewModel.backToSelector();
    view.gear()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    EXPECT_EQ(log, QStringList{QStringLiteral("general")});
}
