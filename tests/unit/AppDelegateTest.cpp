/*
 * Checks the order in which the application delegate runs its start-up and quit steps. A recorder
 * supplies steps that do no work but append their name to a list, and the tests compare that list
 * with the expected sequence. The settings step also hands out a store backed by memory, so stored
 * preferences can be varied by case.
 */
#include "App/AppDelegate.h"
#include "MemoryDefaults.h"
#include "Services/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

struct Recorder {
    // settings is built from the defaults member, not from the parameter, so defaults must stay
    // declared first.
    explicit Recorder(QMap<QString, QVariant> stored) : defaults(std::move(stored)), settings(defaults) {}

    // The steps capture this recorder by pointer, so it has to outlive the delegate that is given
    // them and must not be moved meanwhile.
    AppDelegate::Steps steps()
    {
        AppDelegate::Steps s;
        s.settings = [this] () -> SettingsStore& {
            calls << "settings";
            return settings;
        };
        // Makes a step that logs one name. The pointer is copied into the inner lambda and stays
        // valid because the callers pass string literals.
        auto rec = [this](const char* name) { return [this, name] { calls << QString::fromLatin1(name); }; };
        s.startPanel = rec("panel");
        s.startShortcuts = rec("shortcuts");
        s.startModules = rec("modules");
        s.showOnboarding = rec("onboarding");
        s.startUpdateChecks = rec("updates");
        s.quitModules = rec("modules.quit");
        s.flushWrites = rec("flush");
        return s;
    }

    MemoryDefaults defaults;
    SettingsStore settings;
    QStringList calls;
};

} // namespace

TEST(AppDelegate, StartUpOrderFollowsStoredPreferences)
{
    struct Case {
        const char* name;
        QMap<QString, QVariant> stored;
        QStringList calls;
    };
    const std::vector<Case> cases = {
        {"first launch", {}, {"settings", "panel", "shortcuts", "modules", "onboarding", "updates"}},
        // Each tool's start step decides itself (the clipboard's reads "clipboard.enabled").
        {"clipboard off", {{"clipboard.enabled", false}}, {"settings", "panel", "shortcuts", "modules", "onboarding", "updates"}},
        {"onboarding done", {{"app.hasCompletedOnboarding", true}},
         {"settings", "panel", "shortcuts", "modules", "updates"}},
        // The update service decides itself that it starts nothing.
        {"auto checks off", {{"updates.autoCheck", false}, {"app.hasCompletedOnboarding", true}},
         {"settings", "panel", "shortcuts", "modules", "updates"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r(c.stored);
        AppDelegate delegate(r.steps());
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(r.calls, c.calls);
        // Start-up may read preferences but not store any, not even defaults on a first launch.
        EXPECT_EQ(r.defaults.writeCount(), 0);
        EXPECT_FALSE(delegate.applicationShouldTerminateAfterLastWindowClosed());
    }
}

TEST(AppDelegate, QuitRunsTheToolsStepsBeforeTheWritesAreFlushed)
{
    Recorder r({});
    // The launch method is not called here, so the list holds the quit steps alone.
    AppDelegate(r.steps()).applicationWillTerminate();
    EXPECT_EQ(r.calls, (QStringList{"modules.quit", "flush"}));
}
