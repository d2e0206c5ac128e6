// The color hot key on the real backends: super+shift+c opens the panel on the color tool and starts
// the loupe; the pick (a click outside the panel) lands in the recents while the panel stays open and
// gets the keyboard back.
#include "Modules/Color/ColorService.h"
#include "Modules/ModuleContext.h"
#include "Modules/ModuleDescriptor.h"
#include "Platform/X11/X11ColorSampler.h"
#include "Platform/X11/X11HotKeys.h"
#include "Services/ShortcutService.h"
#include "support/RealPanel.h"
#include "support/SolidWindow.h"
#include "support/X11TestSupport.h"

#include <QPainter>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// What the program's start-up wires for the colour hot key, over the real hot keys and sampler: a
// tool's hot key opens it and runs its step.
struct ColorHotKeyWiring {
    explicit ColorHotKeyWiring(RealPanel& p)
        : hotKeys(X11Connection::shared()),
          shortcuts(defaults, hotKeys, [&p] { return &p.controller; }, ModuleDescriptor::hotKeyDefaults()),
          sampler(X11Connection::shared()),
          colors(defaults, sampler, [&p] { return &p.controller; }),
          modules(p.settings, p.haptics)
    {
        modules.provide(&colors);
        shortcuts.setToolAction([this](ShortcutAction action, PanelControl& panel) {
            ModuleDescriptor::performHotKey(action, panel, modules);
        });
        shortcuts.start();
    }

    MemoryDefaults defaults;
    X11HotKeys hotKeys;
    ShortcutService shortcuts;
    X11ColorSampler sampler;
    ColorService colors;
    ModuleContext modules;
};

} // namespace

TEST(ColorHotKey, OpensTheColorToolAndPicksWhileThePanelStaysOpen)
{
    ASSERT_NE(X11Connection::shared(), nullptr);
    x11test::Display x;
    SolidWindow helper(QRect(200, 600, 200, 200), qRgb(0x80, 0x20, 0xC0));
    ASSERT_TRUE(waitUntil([&] { return helper.painted; }));

    RealPanel p;
    p.started();
    ColorHotKeyWiring w(p);
    ASSERT_TRUE(w.shortcuts.isRegistered(ShortcutAction::pickColor));
    X11ColorSampler& sampler = w.sampler;
    ColorService& colors = w.colors;

    x.moveTo({300, 700});
    xdotool({QStringLiteral("key"), QStringLiteral("super+shift+c")});
    ASSERT_TRUE(waitUntil([&] { return sampler.isShowing(); }));
    EXPECT_EQ(p.vm().phase(), NotchViewModel::Phase::expanded);
    EXPECT_EQ(p.vm().selection(), VarekModule::color);
    EXPECT_TRUE(colors.isSampling());
    EXPECT_TRUE(p.controller.suppressAutoCollapse());
    // A second press while the loupe is up starts nothing.
    xdotool({QStringLiteral("key"), QStringLiteral("super+shift+c")});

    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(waitUntil([&] { return !colors.isSampling(); }));
    ASSERT_EQ(colors.recents().size(), 1);
    EXPECT_EQ(colors.recents().first(), (SampledColor{0x80 / 255.0, 0x20 / 255.0, 0xC0 / 255.0}));
    EXPECT_FALSE(p.controller.suppressAutoCollapse());
    // The pick's click is not an outside click that closes the panel, and the panel has the keyboard.
    for (int i = 0; i < 10; ++i) {
        x.sync();
        drainEvents();
    }
    EXPECT_EQ(p.vm().phase(), NotchViewModel::Phase::expanded);
    EXPECT_TRUE(waitUntil([&] { return p.panel().isKey(); }));
    EXPECT_FALSE(sampler.isShowing());
}

TEST(ColorHotKey, EveryPressStartsASamplingAfterTheLastOneEnded)
{
    ASSERT_NE(X11Connection::shared(), nullptr);
    x11test::Display x;
    RealPanel p;
    p.started();
    ColorHotKeyWiring w(p);
    ASSERT_TRUE(w.shortcuts.isRegistered(ShortcutAction::pickColor));
    X11ColorSampler& sampler = w.sampler;
    ColorService& colors = w.colors;

    // A hand lets go of the keys after the loupe is up: the sampler's keyboard grab takes the release
    // of C, and the next press is still a new press.
    x.moveTo({300, 700});
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        xdotool({QStringLiteral("keydown"), QStringLiteral("super+shift+c")});
        ASSERT_TRUE(waitUntil([&] { return sampler.isShowing(); }));
        xdotool({QStringLiteral("keyup"), QStringLiteral("super+shift+c")});
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        ASSERT_TRUE(waitUntil([&] { return !colors.isSampling(); }));
    }
}
