/*
 * Opens tools in a module container and follows what comes out of it: the content height it
 * reports and the selection it changes in the notch view model. Widgets inside a tool write their
 * heights, the container merges them and reports the result later from the event loop, so tests
 * drain events before counting reports. Clicks on the strip or the back control go through the
 * module host to the view model. The fixture supplies the services a tool may ask for as fakes or
 * in-memory stores.
 */
#include "Core/Motion.h"
#include "FakeClock.h"
#include "FakePlatform.h"
#include "FakeScreens.h"
#include "MemoryDefaults.h"
#include "Modules/ModuleBackControl.h"
#include "Modules/ModuleChrome.h"
#include "Modules/ModuleContainer.h"
#include "FakeColorSampler.h"
#include "FakePasteboard.h"
#include "Modules/Color/ColorService.h"
#include "Modules/ModuleContext.h"
#include "Modules/ModuleHeightKey.h"
#include "Modules/ModuleStrip.h"
#include "Notch/NotchModuleHost.h"
#include "Notch/NotchViewModel.h"
#include "Services/SettingsStore.h"
#include "support/FakeClipboardHistory.h"
#include "support/FakeInspectors.h"
#include "support/FakeShelf.h"
#include "support/TestSupport.h"
#include "support/WidgetRender.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ModuleContainerTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, not in the order written here. Settings,
    // clock, screens and haptics stand before vm because it is constructed from them.
    ModuleContainerTest() : settings(defaults), vm(settings, clock, screens, haptics) {}

    ScopedClock installClock{&clock};
    Motion::ScopedInstant instant;

    // Expands the view model on the module first, so its selection agrees with the container made
    // for it. Clicks on tiles are judged against that selection.
    std::unique_ptr<ModuleContainer> open(VarekModule module)
    {
        vm.expand(module, false);
        auto c = std::make_unique<ModuleContainer>(module, host, modules, nullptr);
        EffectiveScheme::setOverride(c.get(), ColorScheme::dark);
        c->resize(640, 352);
        c->show();
        return c;
    }
    static ModuleChrome* chromeOf(ModuleContainer& c) { return c.findChild<ModuleChrome*>(); }
    // Finds the tile by its module and clicks the strip at the middle of that tile's rectangle,
    // since the strip itself receives the mouse events. If the strip has no such tile, nothing is
    // clicked.
    static void clickTile(ModuleChrome* chrome, VarekModule module)
    {
        ModuleStrip* strip = chrome->strip();
        for (int i = 0; i < strip->tileCount(); ++i)
            if (strip->tile(i).module() == module)
                QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tileRect(i).center().toPoint());
    }

    MemoryDefaults defaults;
    SettingsStore settings;
    FakeClock clock;
    FakeScreens screens;
    FakeHaptics haptics;
    NotchViewModel vm;
    FakeClipboardHistory history{settings};
    FakeInspectors inspectors{settings};
    FakeShelf shelf{settings};
    MemoryDefaults colorDefaults;
    FakeColorSampler sampler;
    ColorService colors{colorDefaults, sampler, [] { return nullptr; }};
    FakePasteboard pasteboard;
    NotchModuleHost host{vm};
    // Filled by a lambda that runs while the fixture is being built. It registers addresses of
    // other members, so it must stay below them; moved up, it would read services that are not
    // constructed yet.
    ModuleContext modules = [this] {
        ModuleContext m(settings, haptics);
        m.provide(history.service.get());
        inspectors.provideTo(m);
        shelf.provideTo(m, false);
        m.provide(&colors);
        m.provide<Pasteboard>(&pasteboard);
        m.provide<Clock>(&clock);
        return m;
    }();
};

} // namespace

TEST(ModuleHeightKeyRules, LaterNumbersWinAndNoneNeverErases)
{
    // A missing number leaves the earlier one standing, and of two numbers the later wins even
    // when it is smaller: 300 then 200 gives 200.
    EXPECT_EQ(ModuleHeightKey::reduce(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(ModuleHeightKey::reduce(300, std::nullopt), 300);
    EXPECT_EQ(ModuleHeightKey::reduce(std::nullopt, 200), 200);
    EXPECT_EQ(ModuleHeightKey::reduce(300, 200), 200);

    // Writers merge in tree order: 300, then 200 inside a later sibling, then one that writes nothing.
    QWidget root;
    auto* first = new QWidget(&root);
    auto* second = new QWidget(&root);
    // Nested one level down, so the merge has to search the whole tree and not just the direct
    // children.
    auto* inner = new QWidget(second);
    new QWidget(&root);
    EXPECT_EQ(ModuleHeightKey::merged(&root), std::nullopt);
    ModuleHeightKey::write(first, 300);
    ModuleHeightKey::write(inner, 200);
    EXPECT_EQ(ModuleHeightKey::merged(&root), 200);
    ModuleHeightKey::write(first, 310); // an earlier writer's new number does not pass a later one
    EXPECT_EQ(ModuleHeightKey::merged(&root), 200);
}

TEST_F(ModuleContainerTest, ReportsTheMergedHeightFromAQueuedCall)
{
    auto c = open(VarekModule::assets);
    // Attached after the container is open and shown, yet it still catches the first report,
    // because that one waits in the event queue.
    QSignalSpy reports(c.get(), &ModuleContainer::contentHeightReported);
    EXPECT_EQ(reports.count(), 0); // never inside the change that produced it
    drainEvents();
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.at(0).at(0).value<std::optional<double>>(), 264.0); // the empty shelf

    ModuleChrome* chrome = chromeOf(*c);
    chrome->reportContentHeight(264); // the same number: no report
    drainEvents();
    EXPECT_EQ(reports.count(), 1);
    // Both calls happen before the events run, so 300 is never reported and the second report
    // carries 280.
    chrome->reportContentHeight(300);
    chrome->reportContentHeight(280); // coalesced into one report of the last value
    drainEvents();
    ASSERT_EQ(reports.count(), 2);
    EXPECT_EQ(reports.at(1).at(0).value<std::optional<double>>(), 280.0);
    EXPECT_EQ(c->reportedContentHeight(), 280.0);
}

TEST_F(ModuleContainerTest, ShowsEveryToolInItsFrame)
{
    for (VarekModule m : VarekModule::allCases()) {
        SCOPED_TRACE(m.rawValue().toStdString());
        auto c = open(m);
        ModuleChrome* chrome = chromeOf(*c);
        // Fatal, because the lines below use the pointer.
        ASSERT_NE(chrome, nullptr);
        EXPECT_EQ(chrome->module(), m);
        EXPECT_EQ(chrome->strip()->active(), m);
        EXPECT_EQ(chrome->strip()->openness(), 1);
        EXPECT_EQ(chrome->strip()->peekOpacity(), 0.42);
    }
}

TEST_F(ModuleContainerTest, TheOpenToolsTileDoesNothingAndAnotherSwitches)
{
    auto c = open(VarekModule::assets);
    // Runs what opening the tool has queued, so it cannot interfere with the values set next.
    drainEvents();
    // A marker value: if it is still 300 after the click, the open tool's tile left the requested
    // height alone.
    vm.setRequestedContentHeight(300);
    const int hapticsBefore = haptics.count;
    clickTile(chromeOf(*c), VarekModule::assets);
    EXPECT_EQ(vm.selection(), VarekModule::assets);
    EXPECT_EQ(vm.requestedContentHeight(), 300);
    EXPECT_EQ(haptics.count, hapticsBefore);

    clickTile(chromeOf(*c), VarekModule::projects);
    EXPECT_EQ(vm.selection(), VarekModule::projects);
}

TEST_F(ModuleContainerTest, BackReturnsToTheSelectorAndKeepsTheHeight)
{
    auto c = open(VarekModule::imageInfo);
    vm.setRequestedContentHeight(320);
    chromeOf(*c)->backControl()->click();
    // No selection means the selector is showing. The phase stays expanded, so going back does not
    // close the notch, and the height set above is kept.
    EXPECT_EQ(vm.selection(), std::nullopt);
    EXPECT_EQ(vm.requestedContentHeight(), 320);
    EXPECT_EQ(vm.phase(), NotchViewModel::Phase::expanded);
}
