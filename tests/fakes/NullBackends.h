#pragma once

#include "FakeActiveApplication.h"
#include "FakeAppearance.h"
#include "FakeDragPasteboard.h"
#include "FakeGlobalMonitors.h"
#include "FakePlatform.h"
#include "FakeScreens.h"
#include "Core/Motion.h"
#include "Platform/Alerts.h"
#include "Platform/AudioOutput.h"
#include "Platform/Background.h"
#include "Platform/Clock.h"
#include "Platform/ColorSampler.h"
#include "Platform/Defaults.h"
#include "Platform/Facility.h"
#include "Platform/HotKeys.h"
#include "Platform/Network.h"
#include "Platform/PanelWindow.h"
#include "Platform/Pasteboard.h"
#include "Platform/Workspace.h"

// Backends that do nothing and find nothing there. Every test program installs one in each facility
// slot before its first test (NullBackends below), so code under test never meets an empty slot; a test
// that cares about a facility installs its own fake over it. They keep no state, so nothing one test
// does reaches the next. Requests, dialogs and the colour sampler never answer, as if the user or the
// peer never did.

// Time stands still and nothing scheduled ever runs.
class NullClock final : public Clock {
public:
    double now() const override { return 0; }
    QDateTime wallNow() const override { return QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC); }
    TaskHandle after(double, std::function<void()>) override { return pending(); }
    TaskHandle every(double, std::function<void()>) override { return pending(); }

private:
    static TaskHandle pending() { return TaskHandle(std::make_shared<TaskHandle::State>()); }
};

// Work and writes are dropped unrun.
class NullBackground final : public Background {
public:
    void run(Priority, std::function<void()>) override {}
    void runOnUserFiles(std::function<void()>) override {}
    std::shared_ptr<SerialWriter> writer(const QString&) override { return std::make_shared<Writer>(); }
    void flushAll() override {}

private:
    class Writer final : public SerialWriter {
    public:
        void submit(std::function<void()>) override {}
        void flush() override {}
    };
};

// No preferences, and writes are kept nowhere.
class NullDefaults final : public Defaults {
public:
    QVariant value(const QString&) const override { return {}; }
    void setValue(const QString&, const QVariant&) override {}
    void remove(const QString&) override {}
};

class NullApplication final : public Application {
public:
    Policy activationPolicy() const override { return Policy::Accessory; }
    void setActivationPolicy(Policy) override {}
    void activate() override {}
    void deactivate() override {}
    void terminate() override {}
    bool isTerminating() const override { return false; }
};

// No login item to change: every change fails, saying so.
class NullLoginItem final : public LoginItem {
public:
    Status status() const override { return Status::NotFound; }
    bool registerItem(QString* error) override { return fail(error); }
    bool unregisterItem(QString* error) override { return fail(error); }

private:
    static bool fail(QString* error)
    {
        if (error)
            *error = QStringLiteral("No login items here.");
        return false;
    }
};

class NullFileDialogs final : public FileDialogs {
public:
    void chooseFile(const QString&, const QStringList&, std::function<void(std::optional<QString>)>) override {}
    void chooseFolders(const QString&, const QString&, std::function<void(std::optional<QStringList>)>) override {}
};

// No sound device.
class NullAudioOutput final : public AudioOutput {
public:
    Result play(const QString&, std::function<void()>) override { return Result::cannotStart; }
    void stop() override {}
};

class NullNetwork final : public Network {
public:
    void get(const Request&, Completion) override {}
};

// A keyboard without positions: no combination can be taken and no key has a name or a code.
class NullHotKeys final : public HotKeys {
public:
    bool registerKey(quint32, quint32, quint32) override { return false; }
    void unregisterKey(quint32) override {}
    void setHandler(Handler) override {}
    void setSuspended(bool) override {}
    bool isSuspended() const override { return false; }
    std::optional<QString> keyName(quint32) const override { return std::nullopt; }
    std::optional<quint32> keyCodeForScanCode(quint32) const override { return std::nullopt; }
};

// An empty clipboard that keeps nothing written to it. Reads find nothing, at once.
class NullPasteboard final : public Pasteboard {
public:
    qint64 changeCount() const override { return 0; }
    void watchChanges(std::function<void()>) override {}
    void read(ReadWork work, QObject* receiver, std::function<void()> done) override
    {
        const QPointer<QObject> alive(receiver);
        Reader reader;
        work(reader);
        if (alive)
            done();
    }
    void clear() override {}
    void writeString(const QString&) override {}
    void writeData(const QByteArray&, const QString&) override {}
    void writeFileURLs(const QList<QUrl>&) override {}

private:
    class Reader final : public PasteboardReader {
    public:
        QStringList types() override { return {}; }
        QList<QUrl> fileURLs() override { return {}; }
        std::optional<QByteArray> data(const QString&, qsizetype) override { return std::nullopt; }
        std::optional<QString> string() override { return std::nullopt; }
        bool failed() const override { return false; }
    };
};

class NullColorSampler final : public ColorSampler {
public:
    void show(Completion) override {}
};

// Nothing opens, and files get no icon.
class NullWorkspace final : public Workspace {
public:
    bool open(const QUrl&) override { return false; }
    void reveal(const QString&) override {}
    QIcon icon(const QString&, bool) override { return {}; }
};

// Every alert is closed without a button.
class NullAlerts final : public Alerts {
public:
    int run(const Alert&) override { return -1; }
};

// A desktop without a compositor that never gives the panel the keyboard.
class NullPanelWindow final : public PanelWindow {
public:
    void prepare(QWindow*) override {}
    void setInputRect(QWindow*, const QRect&) override {}
    void setVisibleRegion(QWindow*, const QRegion&) override {}
    void raise(QWindow*) override {}
    void takeKeyboard(QWindow*) override {}
    void returnKeyboard(QWindow*) override {}
    bool hasKeyboard(const QWindow*) const override { return false; }
    bool compositorRuns() const override { return false; }
};

// One null backend in every slot for as long as it lives (the whole test program), and instant motion:
// the null clock could never drive an animation. A test that brings its own clock for motion installs
// it with ScopedClock (FakeClock.h), which lets animations run on it. The fakes that already do nothing
// until a test drives them stand in where they fit.
struct NullBackends {
    NullClock clock;
    NullBackground background;
    NullDefaults defaults;
    NullApplication application;
    NullLoginItem loginItem;
    NullFileDialogs fileDialogs;
    FakeHaptics haptics;
    FakeBeep beep;
    NullAudioOutput audioOutput;
    NullNetwork network;
    NullHotKeys hotKeys;
    NullPasteboard pasteboard;
    FakeAppearance appearance{ColorScheme::light};
    NullColorSampler colorSampler;
    NullWorkspace workspace;
    NullAlerts alerts;
    FakeScreens screens; // no displays
    FakeGlobalMonitors monitors;
    FakeDragPasteboard dragPasteboard;
    FakeActiveApplication activeApplication; // none known
    NullPanelWindow panelWindow;

    Platform::ScopedInstall<Clock> installClock{&clock};
    Platform::ScopedInstall<Background> installBackground{&background};
    Platform::ScopedInstall<Defaults> installDefaults{&defaults};
    Platform::ScopedInstall<Application> installApplication{&application};
    Platform::ScopedInstall<LoginItem> installLoginItem{&loginItem};
    Platform::ScopedInstall<FileDialogs> installFileDialogs{&fileDialogs};
    Platform::ScopedInstall<Haptics> installHaptics{&haptics};
    Platform::ScopedInstall<Beep> installBeep{&beep};
    Platform::ScopedInstall<AudioOutput> installAudioOutput{&audioOutput};
    Platform::ScopedInstall<Network> installNetwork{&network};
    Platform::ScopedInstall<HotKeys> installHotKeys{&hotKeys};
    Platform::ScopedInstall<Pasteboard> installPasteboard{&pasteboard};
    Platform::ScopedInstall<Appearance> installAppearance{&appearance};
    Platform::ScopedInstall<ColorSampler> installColorSampler{&colorSampler};
    Platform::ScopedInstall<Workspace> installWorkspace{&workspace};
    Platform::ScopedInstall<Alerts> installAlerts{&alerts};
    Platform::ScopedInstall<Screens> installScreens{&screens};
    Platform::ScopedInstall<GlobalMonitors> installMonitors{&monitors};
    Platform::ScopedInstall<DragPasteboard> installDragPasteboard{&dragPasteboard};
    Platform::ScopedInstall<ActiveApplication> installActiveApplication{&activeApplication};
    Platform::ScopedInstall<PanelWindow> installPanelWindow{&panelWindow};

    Motion::ScopedInstant instant{true};
};
