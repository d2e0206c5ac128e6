/*
 * Checks the table of tool descriptors against the code that relies on it: the view model, the
 * module container, the drop rules, the hot key defaults and the start and quit steps. The first
 * test walks the tools in their listed order and builds a container for each from a shared set of
 * fakes. The others compare whole maps and lists, so an extra entry fails just as a missing one
 * does, or run small tables of cases. A change to a tool's order, key or accepted files therefore
 * shows up here.
 */
#include "FakeClock.h"
#include "FakeColorSampler.h"
#include "FakePasteboard.h"
#include "FakePlatform.h"
#include "FakeScreens.h"
#include "MemoryDefaults.h"
#include "Modules/Color/ColorService.h"
#include "Modules/ModuleChrome.h"
#include "Modules/ModuleContainer.h"
#include "Modules/ModuleContext.h"
#include "Modules/ModuleDescriptor.h"
#include "Notch/NotchDropDelegate.h"
#include "Notch/NotchModuleHost.h"
#include "Notch/NotchViewModel.h"
#include "Platform/HotKeys.h"
#include "Services/SettingsStore.h"
#include "support/FakeClipboardHistory.h"
#include "support/FakeInspectors.h"
#include "support/FakeShelf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Everything a module container needs, built from fakes. Members are built in the order declared,
// whatever the constructor names, so the fakes exist before the view model and services that take
// them. The context and host come last and so are destroyed first, before the objects they were
// given.
struct Env {
    Env() : settings(defaults), vm(settings, clock, screens, haptics)
    {
        modules.provide(history.service.get());
        inspectors.provideTo(modules);
        shelf.provideTo(modules, false);
        modules.provide(&colors);
        // The interface is named explicitly here and for the clock; otherwise the template type
        // would be deduced as the fake's own class, and a lookup by interface would be a different
        // type.
        modules.provide<Pasteboard>(&pasteboard);
        modules.provide<Clock>(&clock);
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
    // Separate from the general settings, so the colour service and the settings store don't write
    // into the same defaults.
    MemoryDefaults colorDefaults;
    FakeColorSampler sampler;
    ColorService colors{colorDefaults, sampler, [] { return nullptr; }};
    FakePasteboard pasteboard;
    ModuleContext modules{settings, haptics};
    NotchModuleHost host{vm};
};

// Each entry gets a fresh id, so two with the same text remain distinct, and the current time as
// its date, so it is new whenever the test runs.
ClipItem entry(const char* text, bool pinned)
{
    ClipItem e;
    e.id = QUuid::createUuid();
    e.kind = ClipItem::Kind::text;
    e.text = QString::fromLatin1(text);
    e.date = ClipItem::referenceSeconds(QDateTime::currentDateTimeUtc());
    e.pinned = pinned;
    return e;
}

} // namespace

TEST(ModuleDescriptor, EveryToolDescribesItselfCompletely)
{
    Env env;
    QSet<ShortcutAction> claimed;
    // Must stop the test on failure, because the loop uses one index for both lists.
    ASSERT_EQ(ModuleDescriptor::all().size(), VarekModule::allCases().size());
    for (size_t i = 0; i < VarekModule::allCases().size(); ++i) {
        const VarekModule m = VarekModule::allCases()[i];
        const ModuleDescriptor& d = ModuleDescriptor::of(m);
        SCOPED_TRACE(m.rawValue().toStdString());
        // Compares addresses: the list and the lookup must give the same object, not two equal
        // ones.
        EXPECT_EQ(ModuleDescriptor::all()[i], &d);
        EXPECT_EQ(d.module, m);
        // qstrlen() gives 0 for a null pointer too, so a text left unset fails the check instead
        // of crashing it.
        for (const char* text : {d.title, d.shortTitle, d.symbol, d.summary})
            EXPECT_GT(qstrlen(text), 0u);
        for (const char* line : d.highlights)
            EXPECT_GT(qstrlen(line), 0u);
        // A tool that takes files says so on its landing zone, and one that takes none has no zone text.
        EXPECT_EQ(qstrlen(d.dropHint) > 0, d.accepts != ModuleDescriptor::Accepts::nothing);
        EXPECT_GE(d.contentHeightCap, 150);
        EXPECT_EQ(NotchViewModel::contentHeightCap(m), d.contentHeightCap);
        // A hot key is optional, but no two tools may share one. The set gathers them over the
        // whole loop, and the check after it makes sure that no tool takes the action that toggles
        // the notch.
        if (d.hotKey) {
            EXPECT_FALSE(claimed.contains(*d.hotKey)) << "two tools claim one hot key";
            claimed.insert(*d.hotKey);
        }

        // Its own view, or the placeholder, in its frame.
        env.vm.expand(m, false);
        // Built after the view model has expanded to the same tool, and destroyed at the end of
        // each pass, so only one container exists at a time.
        ModuleContainer container(m, env.host, env.modules);
        ModuleChrome* chrome = container.findChild<ModuleChrome*>();
        ASSERT_NE(chrome, nullptr);
        EXPECT_EQ(chrome->module(), m);
    }
    EXPECT_FALSE(claimed.contains(ShortcutAction::toggleNotch));
}

// A tool's identity: its raw value (stored in the preferences, exact), its hot key's default and the key
// its recent files are stored under, each said once, by VarekModule and the descriptor.
TEST(ModuleDescriptor, ItsKeysAreTheOnesTheStoredFilesUse)
{
    ASSERT_EQ(VarekModule::kCount, ModuleDescriptor::all().size());
    // The order matters: each name is matched by index with allCases(), so moving a tool there
    // means moving its name here.
    const char* raw[] = {"clipboard", "color", "assets", "projects", "imageInfo", "audioInfo"};
    ASSERT_EQ(std::size(raw), VarekModule::kCount);
    for (size_t i = 0; i < VarekModule::kCount; ++i) {
        const VarekModule m = VarekModule::allCases()[i];
        EXPECT_EQ(m.rawValue(), QLatin1String(raw[i]));
        EXPECT_EQ(VarekModule::fromRawValue(m.rawValue()), m);
    }
    // The lookup is case-sensitive: "clipboard" is a tool, "Clipboard" is none.
    EXPECT_EQ(VarekModule::fromRawValue(QStringLiteral("Clipboard")), std::nullopt);
    EXPECT_EQ(VarekModule::fromRawValue(QStringLiteral("")), std::nullopt);

    constexpr quint32 superShift = CarbonModifier::command | CarbonModifier::shift;
    EXPECT_EQ(ModuleDescriptor::hotKeyDefaults(),
              (QMap<ShortcutAction, KeyCombo>{{ShortcutAction::openClipboard, KeyCombo{9, superShift}},
                                              {ShortcutAction::pickColor, KeyCombo{8, superShift}}}));

    QMap<VarekModule::Case, QString> recents;
    for (const ModuleDescriptor* d : ModuleDescriptor::all()) {
        // This holds one way only: a default needs an action to belong to, but a tool may have an
        // action with no default.
        EXPECT_TRUE(!d->hotKeyDefault || d->hotKey) << "a default for no action: " << d->title;
        if (d->recentFilesKey)
            recents.insert(d->module, QString::fromLatin1(d->recentFilesKey));
    }
    EXPECT_EQ(recents, (QMap<VarekModule::Case, QString>{{VarekModule::imageInfo, "imageInfo.recents"},
                                                          {VarekModule::audioInfo, "audioInfo.recents"}}));
}

TEST(ModuleDescriptor, DropRulesMatchTheRoutersTable)
{
    QTemporaryDir dir;
    // A real folder and real files, so that a path can be told to be one or the other on disk. The
    // files stay empty, so their contents can't show what they are; only the names differ.
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    auto url = [&](const char* name) { return QUrl::fromLocalFile(dir.filePath(QLatin1String(name))); };
    for (const char* name : {"a.png", "b.mp3", "c.txt"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Every tool is switched on, so a tool absent from a result was left out by the drop rules.
    QSet<VarekModule> all;
    for (VarekModule m : VarekModule::allCases())
        all.insert(m);

    struct Case {
        const char* name;
        QList<QUrl> items;
        VarekModuleList expected;
    };
    // The expected lists follow the order of the tools. The folder with a.png gives assets and
    // projects but not imageInfo, while a.png with b.mp3 gives assets and both info tools.
    // Dropping nothing offers nothing.
    const std::vector<Case> cases = {
        {"plain file", {url("c.txt")}, {VarekModule::assets}},
        {"folder and image: the folder wins", {url("folder"), url("a.png")}, {VarekModule::assets, VarekModule::projects}},
        {"image and audio", {url("a.png"), url("b.mp3")},
         {VarekModule::assets, VarekModule::imageInfo, VarekModule::audioInfo}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NotchDropDelegate::destinations(c.items, all), c.expected);
    }
    // The two tools that take no files are never offered.
    const VarekModuleList everything = NotchDropDelegate::destinations({url("c.txt"), url("a.png"), url("b.mp3")}, all);
    for (const ModuleDescriptor* d : ModuleDescriptor::all()) {
        if (d->accepts == ModuleDescriptor::Accepts::nothing) {
            EXPECT_FALSE(everything.contains(d->module));
        }
    }
}

// Each case stores preferences, starts the tools and quits them. One entry is pinned and one is
// not, so clearing at quit takes the count from 2 to 1, while the other cases keep both.
TEST(ModuleDescriptor, ClipboardStartsWhenOnAndClearsAtQuitOnlyWhenAsked)
{
    struct Case {
        const char* name;
        QMap<QString, QVariant> stored;
        bool polling;
        qsizetype itemsAfterQuit;
    };
    const std::vector<Case> cases = {
        {"defaults", {}, true, 2},
        {"history off", {{"clipboard.enabled", false}}, false, 2},
        {"clear on quit", {{"clipboard.clearOnQuit", true}}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored values go in before the settings and the history are built, as they would be
        // found at launch.
        MemoryDefaults defaults(c.stored);
        SettingsStore settings(defaults);
        FakeHaptics haptics;
        FakeClipboardHistory history(settings, {entry("gone", false), entry("kept", true)});
        ModuleContext modules(settings, haptics);
        // The history is the only service provided, so starting and quitting must also work for
        // tools whose services are absent from the context.
        modules.provide(history.service.get());
        // Confirms that both entries were loaded; otherwise a count of 1 after quitting would
        // prove nothing.
        ASSERT_EQ(history.service->items().size(), 2);

        ModuleDescriptor::startAll(modules);
        EXPECT_EQ(history.service->isWatching(), c.polling);
        ModuleDescriptor::quitAll(modules);
        EXPECT_EQ(history.service->items().size(), c.itemsAfterQuit);
    }
}
