/*
 * Runs the program's own composition of services against fakes of the desktop facilities. A
 * Program installs the fakes, then builds the media module, the services and the app delegate over
 * them; the tests launch through the delegate, present tools on the panel and look at the widgets
 * that result. Queued events and queued background work are run by hand with drainEvents() and
 * runPending(), so a check made before them sees the state in between. The tests end with the
 * delegate's termination call before the Program is destroyed.
 */
#include "App/AppDelegate.h"
#include "App/ProgramServices.h"
#include "FakeActiveApplication.h"
#include "FakeAppearance.h"
#include "FakeAudioOutput.h"
#include "FakeBackground.h"
#include "FakeClock.h"
#include "FakeColorSampler.h"
#include "FakeDragPasteboard.h"
#include "FakeGlobalMonitors.h"
#include "FakeHotKeys.h"
#include "FakeNetwork.h"
#include "FakePanelWindow.h"
#include "FakePasteboard.h"
#include "FakePlatform.h"
#include "FakeScreens.h"
#include "FakeWorkspace.h"
#include "Media/MediaComponents.h"
#include "Media/MediaModule.h"
#include "MemoryDefaults.h"
#include "Modules/ModuleContainer.h"
#include "Modules/ModulePlaceholderView.h"
#include "Notch/NotchController.h"
#include "Notch/NotchPanel.h"
#include "Notch/NotchRootView.h"
#include "Platform/Facility.h"
#include "Services/ShortcutAction.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// A short name, because the struct below needs one install for each facility it replaces.
template <class T>
using Use = Platform::ScopedInstall<T>;

// The program's own objects over fakes of every desktop facility, in a private home.
struct Program {
    ScopedHome home;
    MemoryDefaults defaults;
    FakeClock clock;
    FakeBackground background;
    FakeApplication application;
    FakeLoginItem loginItem;
    FakeFileDialogs dialogs;
    FakeHaptics haptics;
    FakeBeep beep;
    FakeAudioOutput audio;
    FakeNetwork network;
    FakeHotKeys hotKeys;
    FakePasteboard pasteboard;
    FakeAppearance appearance{ColorScheme::dark};
    FakeColorSampler sampler;
    FakeWorkspace workspace;
    FakeAlerts alerts;
    FakeScreens screens{{FakeScreens::plain(1, QRect(0, 0, 1920, 1080), 28)}};
    FakeGlobalMonitors monitors;
    FakeDragPasteboard drags;
    FakeActiveApplication active;
    FakePanelWindow panelWindow;
    // Members are built in this order and destroyed in reverse. The installs come after the fakes
    // they point to, so an install is gone before its fake is, and both outlast the services and
    // delegate declared below.
    Use<Defaults> d{&defaults};
    ScopedClock c{&clock};
    Use<Background> b{&background};
    Use<Application> a{&application};
    Use<LoginItem> l{&loginItem};
    Use<FileDialogs> f{&dialogs};
    Use<Haptics> h{&haptics};
    Use<Beep> be{&beep};
    Use<AudioOutput> ao{&audio};
    Use<Network> n{&network};
    Use<HotKeys> k{&hotKeys};
    Use<Pasteboard> p{&pasteboard};
    Use<Appearance> ap{&appearance};
    Use<ColorSampler> cs{&sampler};
    Use<Workspace> w{&workspace};
    Use<Alerts> al{&alerts};
    Use<Screens> s{&screens};
    Use<GlobalMonitors> m{&monitors};
    Use<DragPasteboard> dp{&drags};
    Use<ActiveApplication> aa{&active};
    Use<PanelWindow> pw{&panelWindow};
    // The real media code, counted each time it is opened.
    int mediaOpens = 0;
    // The lambda counts through `this`, so mediaOpens has to be declared above and be zero before
    // the module exists. The module gets the same fake background that the tests drive with
    // runPending().
    MediaModule media{[this] { ++mediaOpens; return &MediaComponents::instance(); }, background};
    ProgramServices services{media};
    AppDelegate delegate{services.steps()};

    // Looks the root view up afresh on each call, since the panel may not exist yet: null means
    // either no panel or a panel without a root view.
    NotchRootView* root()
    {
        NotchPanel* panel = services.panel().panel();
        return panel ? panel->findChild<NotchRootView*>() : nullptr;
    }
};

// Hidden windows and windows without an object name are left out, so a window that was built but
// not shown does not count as opened.
QStringList topLevelNames()
{
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->objectName().isEmpty())
            out.append(w->objectName());
    return out;
}

} // namespace

// Wiring faults show only in the program's own composition: a tool service it forgot to provide ends
// the process when that tool's view is built, a hot key that reaches no tool does nothing.
TEST(ProgramServices, EveryToolOpensOnItsOwnServiceAndTheHotKeysReachThem)
{
    auto program = std::make_unique<Program>();
    program->delegate.applicationDidFinishLaunching();
    drainEvents();
    ASSERT_NE(program->root(), nullptr) << "the panel starts with its root view";
    EXPECT_EQ(&NotchController::shared(), &program->services.panel()) << "the names reach the program's own";
    EXPECT_FALSE(program->hotKeys.registered.isEmpty());
    EXPECT_TRUE(topLevelNames().contains(QStringLiteral("onboardingWindow"))) << topLevelNames().join(u',').toStdString();

    for (VarekModule module : VarekModule::allCases()) {
        SCOPED_TRACE(module.rawValue().toStdString());
        // Presenting the modules one after another in the same panel also covers the change from
        // one tool to the next. The container is fetched again each time, as the previous one need
        // not survive the change.
        program->services.panel().present(module, false, false);
        drainEvents();
        ModuleContainer* container = program->root()->container();
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->module(), module);
        // The null check has to come first: qobject_cast of a null pointer is null too, so the
        // placeholder check below would pass for a tool with no view at all.
        ASSERT_NE(container->toolView(), nullptr);
        EXPECT_EQ(qobject_cast<ModulePlaceholderView*>(container->toolView()), nullptr);
    }

    // The panel is dismissed first so that the clipboard container found afterwards must come from
    // the hot key and not from the loop above.
    program->services.panel().dismiss();
    drainEvents();
    program->hotKeys.press(ShortcutAction(ShortcutAction::openClipboard).hotKeyId());
    drainEvents();
    ASSERT_NE(program->root()->container(), nullptr);
    EXPECT_EQ(program->root()->container()->module(), VarekModule::clipboard);

    // The panel's menu opens the program's settings window.
    QWidget menuOwner;
    QMenu* menu = program->root()->makeContextMenu(&menuOwner);
    ASSERT_FALSE(menu->actions().isEmpty());
    menu->actions().first()->trigger();
    drainEvents();
    EXPECT_TRUE(topLevelNames().contains(QStringLiteral("settingsWindow"))) << topLevelNames().join(u',').toStdString();

    program->delegate.applicationWillTerminate();
    program.reset();
}

// The media libraries cost nothing until a tool that reads files opens or a drag starts; then they are
// opened on a worker, once.
void expectMediaOpenedBy(const std::function<void(Program&)>& firstUse)
{
    auto program = std::make_unique<Program>();
    program->delegate.applicationDidFinishLaunching();
    drainEvents();
    // Work queued by the launch is run before the count is read. A zero then means that nobody
    // asked for the media code, not that a request is still waiting.
    program->background.runPending();
    program->services.panel().present(VarekModule::clipboard, false, false);
    drainEvents();
    program->background.runPending();
    EXPECT_EQ(program->mediaOpens, 0);
    EXPECT_FALSE(program->media.isOpen());

    // The first use may only queue the opening, so events are drained and the background is run
    // before the count is expected to go from 0 to 1.
    firstUse(*program);
    drainEvents();
    program->background.runPending();
    EXPECT_EQ(program->mediaOpens, 1);
    EXPECT_TRUE(program->media.isOpen());

    // A second tool that reads files finds the module open: the count stays at 1 even after the
    // background has run again.
    program->services.panel().present(VarekModule::audioInfo, false, false);
    drainEvents();
    program->background.runPending();
    EXPECT_EQ(program->mediaOpens, 1);
    program->delegate.applicationWillTerminate();
    program.reset();
}

// The image tool is the first use here; the audio tool that the helper presents afterwards is the
// second.
TEST(ProgramServices, TheMediaModuleOpensWithTheFirstToolThatReadsFiles)
{
    expectMediaOpenedBy([](Program& p) { p.services.panel().present(VarekModule::imageInfo, false, false); });
}

// No further tool is presented here: the drag flag on the view model is enough to start the
// opening, ahead of the drop.
TEST(ProgramServices, TheMediaModuleOpensWhenADragStarts)
{
    expectMediaOpenedBy([](Program& p) { p.services.panel().viewModel().setDragCatch(true); });
}
