/*
 * Feeds hand-built window facts to X11ActiveApplication, which is constructed with a null
 * connection and a list of menu folders, so no X server takes part. One test plays a single run of
 * activations through one object and checks which of them are reported as another application
 * coming to the front. The other two write menu entries into a temporary folder and check what
 * describe() makes of a window's class, GTK id and Flatpak id. The last of them ties the resulting
 * identifier to the default exclusion list in SettingsStore, so a change in how identifiers are
 * chosen can break that list.
 */
#include "Platform/X11/X11ActiveApplication.h"
#include "Services/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Facts = X11ActiveApplication::WindowFacts;

// The type defaults to NORMAL, so a test names one only where it matters. A null QByteArray stands
// for a window that declares no type, and a nullopt pid for one that declares no process.
Facts window(xcb_window_t id, std::optional<uint32_t> pid, const char* wmClass, QByteArray type = "NORMAL")
{
    Facts f;
    f.window = id;
    f.pid = pid;
    f.wmClass = QString::fromLatin1(wmClass);
    f.windowType = std::move(type);
    return f;
}

void writeFile(const QString& path, const QByteArray& text)
{
    // QIODevice::WriteOnly creates a missing file but not missing folders, so the path is made
    // first; the entry under vendor/ depends on this.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failed ASSERT leaves this helper only, not the calling test, which runs on and then fails
    // on the missing entry as well.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

// The steps share one object and their order matters: each expectation depends on what was active
// before it. Inserting, removing or moving a step can change the result of later ones.
TEST(ActiveApplication, ActivationTable)
{
    struct Step {
        const char* name;
        std::optional<Facts> active; // none: _NET_ACTIVE_WINDOW is None
        bool reports;
        // Decides whether coming back to the same application counts. The browser after our dialog
        // closed is not reported, because focus merely fell back to it. The editor reached while
        // our dialog is still up is reported, although it was also the last application reported.
        bool ownWindowClosed = false; // the window active until now was ours and has closed
    };
    // Its type is the default NORMAL, so the taskbar flag alone has to keep this window from being
    // reported.
    Facts skipTaskbar = window(0x600, 60, "Tray");
    skipTaskbar.skipTaskbar = true;
    // Three window types with the own flag set: a normal window and a dialog of another process
    // would be reported, so these show that the flag outweighs the type.
    Facts own = window(0x700, 70, "quillbay", "UTILITY");
    own.own = true;
    Facts ownNormal = window(0x701, 70, "quillbay");
    ownNormal.own = true;
    Facts ownDialog = window(0x702, 70, "quillbay", "DIALOG");
    ownDialog.own = true;
    const Step steps[] = {
        {"an editor", window(0x100, 10, "Editor"), true},
        {"the same window again", window(0x100, 10, "Editor"), false},
        {"None between two windows", std::nullopt, false},
        {"the same window after None", window(0x100, 10, "Editor"), false},
        {"another window of the same process", window(0x101, 10, "Editor", "DIALOG"), false},
        {"a browser", window(0x200, 20, "Browser"), true},
        {"a dock", window(0x300, 30, "Dock", "DOCK"), false},
        {"a dialog of another process", window(0x400, 40, "Files", "DIALOG"), true},
        {"a window without a type", window(0x500, 50, "Old", QByteArray()), true},
        {"a window off the taskbar", skipTaskbar, false},
        {"a utility window", window(0x800, 80, "Palette", "UTILITY"), false},
        {"our own window", own, false},
        {"our own normal window", ownNormal, false},
        {"back to the browser after ours", window(0x200, 20, "Browser"), true},
        {"our dialog", ownDialog, false},
        {"the focus handed back to the browser as our dialog closed", window(0x200, 20, "Browser"), false, true},
        {"our dialog again", ownDialog, false},
        {"an editor taking over as our dialog closed", window(0x100, 10, "Editor"), true, true},
        {"our dialog once more", ownDialog, false},
        {"back to the editor with our dialog still up", window(0x100, 10, "Editor"), true},
        {"no pid: by class", window(0x900, std::nullopt, "Remote"), true},
        {"no pid, same class", window(0x901, std::nullopt, "Remote"), false},
    };
    // With no menu folders every identifier falls back to the window class, which is why the last
    // steps leave "Remote" as the frontmost identifier.
    X11ActiveApplication app(nullptr, DesktopEntries(QStringList{}));
    QSignalSpy reported(&app, &ActiveApplication::otherApplicationActivated);
    for (const Step& s : steps) {
        // The spy keeps counting over the whole table, so a step is judged by the difference. That
        // also catches a signal sent twice for one activation.
        const qsizetype before = reported.count();
        // The return value and the signal have to agree: true goes with exactly one emission,
        // false with none.
        EXPECT_EQ(app.windowActivated(s.active, s.ownWindowClosed), s.reports) << s.name;
        EXPECT_EQ(reported.count() - before, s.reports ? 1 : 0) << s.name;
    }
    EXPECT_EQ(app.frontmost()->identifier, QStringLiteral("Remote"));
    // Our own window reports nothing, yet it still clears the frontmost application.
    app.windowActivated(own);
    EXPECT_EQ(app.frontmost(), std::nullopt) << "this program is never the frontmost application";
}

TEST(ActiveApplication, IdentifierAndNameFromDesktopEntries)
{
    QTemporaryDir dir;
    const QString apps = dir.filePath(QStringLiteral("applications"));
    // The file name without its suffix is the identifier. The translated Name[de] line is there to
    // be passed over, as "Notes" is expected.
    writeFile(apps + QStringLiteral("/org.example.Notes.desktop"),
              "[Desktop Entry]\nType=Application\nName=Notes\nName[de]=Notizen\nExec=notes\n");
    // An entry in a subfolder gets the folder joined with a dash: vendor/keeper.desktop becomes
    // vendor-keeper. The Name in the second group must not replace the one in [Desktop Entry].
    writeFile(apps + QStringLiteral("/vendor/keeper.desktop"),
              "[Desktop Entry]\nType=Application\nName=Keeper\nStartupWMClass=KeeperMain\n"
              "[Desktop Action New]\nName=Not this\n");
    // The class "Linked" matches this entry's StartupWMClass, but its type is Link, so the window
    // is described by its class alone and not as "link".
    writeFile(apps + QStringLiteral("/link.desktop"), "[Desktop Entry]\nType=Link\nName=Link\nStartupWMClass=Linked\n");
    X11ActiveApplication app(nullptr, DesktopEntries({apps}));

    struct Case {
        const char* name;
        Facts facts;
        ActiveApplication::Info expected;
    };
    Facts gtk = window(1, 1, "notes");
    gtk.gtkApplicationId = QStringLiteral("org.example.Notes");
    // No entry carries this id. The id still becomes the identifier, while the name shown is the
    // short "Chat".
    Facts gtkUnknown = window(1, 1, "Chat");
    gtkUnknown.gtkApplicationId = QStringLiteral("org.example.Chat");
    // The class "paint" matches no entry here, so the expected result can come only from the
    // Flatpak id.
    Facts flatpak = window(1, 1, "paint");
    flatpak.flatpakId = QStringLiteral("org.example.Notes");
    const Case cases[] = {
        {"GTK application id", gtk, {QStringLiteral("org.example.Notes"), QStringLiteral("Notes")}},
        {"GTK id without an entry", gtkUnknown, {QStringLiteral("org.example.Chat"), QStringLiteral("Chat")}},
        {"Flatpak id", flatpak, {QStringLiteral("org.example.Notes"), QStringLiteral("Notes")}},
        {"StartupWMClass, in a subfolder", window(1, 1, "KeeperMain"),
         {QStringLiteral("vendor-keeper"), QStringLiteral("Keeper")}},
        {"only applications count", window(1, 1, "Linked"), {QStringLiteral("Linked"), QStringLiteral("Linked")}},
        {"nothing known: the class", window(1, 1, "XTerm"), {QStringLiteral("XTerm"), QStringLiteral("XTerm")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app.describe(c.facts), c.expected) << c.name;
}

TEST(ActiveApplication, PasswordManagersAreExcludedByDefault)
{
    // Each password manager's window as it shows itself (WM_CLASS, the GTK application id, the Flatpak
    // id), beside the menu entry its package installs. KeePassXC 2.7, KDE Wallet Manager 22.12 and
    // Passwords and Keys 43 as Debian 12 packages them, read with xprop under openbox; 1Password and
    // Bitwarden as their makers' packages install them.
    QTemporaryDir dir;
    const QString apps = dir.filePath(QStringLiteral("applications"));
    const auto entry = [&](const char* id, const char* name, const char* wmClass) {
        QByteArray text = QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\n";
        // An empty class leaves the key out, so such an entry has to be found by its id rather
        // than by StartupWMClass.
        if (*wmClass)
            text += QByteArray("StartupWMClass=") + wmClass + "\n";
        writeFile(apps + u'/' + QString::fromLatin1(id) + QStringLiteral(".desktop"), text);
    };
    entry("org.keepassxc.KeePassXC", "KeePassXC", "keepassxc");
    entry("org.kde.kwalletmanager5", "KWalletManager", "");
    entry("org.gnome.seahorse.Application", "Passwords and Keys", "");
    entry("1password", "1Password", "1Password");
    entry("bitwarden", "Bitwarden", "Bitwarden");
    X11ActiveApplication app(nullptr, DesktopEntries({apps}));

    Facts seahorse = window(1, 1, "Seahorse");
    seahorse.gtkApplicationId = QStringLiteral("org.gnome.seahorse.Application");
    // The class differs in letter case from the StartupWMClass written above, and the Flatpak id
    // equals the entry's file name.
    Facts keepassFlatpak = window(1, 1, "KeePassXC");
    keepassFlatpak.flatpakId = QStringLiteral("org.keepassxc.KeePassXC");
    Facts bitwardenFlatpak = window(1, 1, "Bitwarden");
    // No entry is written under this id, unlike the other Flatpak case, so the identifier has to
    // be on the default list without one.
    bitwardenFlatpak.flatpakId = QStringLiteral("com.bitwarden.desktop");
    const std::pair<const char*, Facts> windows[] = {
        {"KeePassXC", window(1, 1, "KeePassXC")},
        {"KeePassXC from Flathub", keepassFlatpak},
        {"KDE Wallet Manager", window(1, 1, "kwalletmanager5")},
        {"Passwords and Keys", seahorse},
        {"1Password", window(1, 1, "1Password")},
        {"Bitwarden", window(1, 1, "Bitwarden")},
        {"Bitwarden from Flathub", bitwardenFlatpak},
    };
    for (const auto& [name, facts] : windows) {
        // The exact string from describe() is looked up, so the list must hold identifiers in the
        // form describe() returns, not window classes or display names.
        const QString id = app.describe(facts).identifier;
        EXPECT_TRUE(SettingsStore::defaultExcludedApps().contains(id)) << name << " is seen as " << qPrintable(id);
    }
}
