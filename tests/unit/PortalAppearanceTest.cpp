/*
 * Checks how the appearance follows the desktop's light or dark preference over D-Bus, and that it
 * falls back to the palette when the portal is missing or states no preference. Each bus test
 * starts a private dbus-daemon, so the user's session stays out of it, and skips itself when none
 * can be started. A fake portal answers reads on one connection and sends change signals, while
 * the appearance listens on another, named "client". As messages arrive asynchronously, the tests
 * wait for a state or for a marker signal before they compare.
 */
#include "Platform/Linux/PortalAppearance.h"

#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// A stand-in for the settings portal on a private bus.
class PortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // The value a read returns, 1 for dark. Change signals carry their own value and leave this
    // one as it is.
    uint scheme = 1;

public Q_SLOTS:
    // Called over the bus by name, so the name and signature of the slot must match the portal's
    // Read method. The uint is wrapped twice because the reply is itself a variant that holds
    // another.
    QDBusVariant Read(const QString& ns, const QString& key)
    {
        if (ns == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme))));
        // Any other key gets an empty string in the same double wrapping, a normal reply and not a
        // D-Bus error.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(QString()))));
    }
};

// Owns a dbus-daemon for the life of one test. Declare it before whatever uses its connections, so
// that it is destroyed last.
class PrivateBus {
public:
    PrivateBus()
    {
        // Leaving early keeps the address empty, and that is what isUp() looks at.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return;
        // The daemon prints its address to descriptor 1, its standard output, where QProcess can
        // read it. Without --nofork it would detach, and the process killed in the destructor
        // would not be the bus.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // A started process has not necessarily printed yet, so a whole line is awaited before it
        // is read.
        if (!daemon_.waitForStarted() || !waitUntil([&] { return daemon_.canReadLine(); }))
            return;
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        // Qt keeps connections by name for the whole process. If these stayed, the next test would
        // ask for "client" and get the old connection to a bus that has gone.
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        daemon_.kill();
        daemon_.waitForFinished();
    }
    bool isUp() const { return !address_.isEmpty(); }
    // Asking twice for the same name gives the same underlying connection, which the tests use to
    // share "client" with the appearance.
    QDBusConnection connect(const QString& name) { return QDBusConnection::connectToBus(address_, name); }

private:
    QProcess daemon_;
    QString address_;
};

// Sends the signal without changing the fake portal's own value. Here the number is wrapped in one
// variant, not two as in a read.
void emitChange(QDBusConnection& bus, uint value)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.Settings"),
                                                     QStringLiteral("SettingChanged"));
    signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
           << QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
    bus.send(signal);
}

// Signals from one sender reach a connection in order: once a marker sent after them arrives on the
// client's connection, the appearance has handled every earlier one.
class Marker : public QObject {
    Q_OBJECT

public:
    explicit Marker(QDBusConnection client)
    {
        // An empty service name accepts the signal from whichever connection sends it.
        client.connect(QString(), QStringLiteral("/org/freedesktop/portal/desktop"),
                       QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"), this,
                       SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    }
    // Sends a marker from `sender` and waits until it is back.
    bool roundTrip(QDBusConnection& sender)
    {
        // Markers are matched by count: the nth call waits until n have arrived. The number in the
        // message is not looked at.
        const int expected = ++sent_;
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << QStringLiteral("test.marker") << QStringLiteral("n")
               << QVariant::fromValue(QDBusVariant(QVariant::fromValue(uint(expected))));
        sender.send(signal);
        return waitUntil([&] { return received_ >= expected; });
    }

public Q_SLOTS:
    void onSettingChanged(const QString& ns, const QString&, const QDBusVariant&)
    {
        // Real scheme changes reach this slot too and must not be counted as markers.
        if (ns == QLatin1String("test.marker"))
            ++received_;
    }

private:
    int sent_ = 0;
    int received_ = 0;
};

} // namespace

TEST(PortalAppearance, PortalValues)
{
    EXPECT_EQ(PortalAppearance::schemeFromPortalValue(QVariant::fromValue(1u)), ColorScheme::dark);
    EXPECT_EQ(PortalAppearance::schemeFromPortalValue(QVariant::fromValue(2u)), ColorScheme::light);
    // Zero means no preference. Like a value of the wrong type, it gives no scheme, which leaves
    // the choice to the palette.
    EXPECT_FALSE(PortalAppearance::schemeFromPortalValue(QVariant::fromValue(0u)));
    EXPECT_FALSE(PortalAppearance::schemeFromPortalValue(QVariant(QStringLiteral("dark"))));
    // Read() answers with a variant inside a variant.
    EXPECT_EQ(PortalAppearance::schemeFromPortalValue(
                  QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(1u)))))),
              ColorScheme::dark);
}

TEST(PortalAppearance, ReadsThePortalAndFollowsItsSignal)
{
    PrivateBus bus;
    if (!bus.isUp())
        GTEST_SKIP() << "no dbus-daemon";
    QDBusConnection portalBus = bus.connect(QStringLiteral("portal"));
    PortalSettings portal;
    // Service and object are registered before the appearance exists, because it reads the portal
    // without being asked and would find nobody there.
    ASSERT_TRUE(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    ASSERT_TRUE(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                         QDBusConnection::ExportAllSlots));

    PortalAppearance appearance(bus.connect(QStringLiteral("client")));
    QSignalSpy changed(&appearance, &Appearance::systemSchemeChanged);
    // The reply comes from an object in this same thread, so it cannot be there right after
    // construction and has to be awaited.
    ASSERT_TRUE(waitUntil([&] { return appearance.portalScheme().has_value(); }));
    EXPECT_EQ(appearance.systemScheme(), ColorScheme::dark);

    emitChange(portalBus, 2);
    ASSERT_TRUE(waitUntil([&] { return appearance.systemScheme() == ColorScheme::light; }));
    // A baseline taken once the scheme is light, so that the changes up to here do not matter to
    // the count below.
    const int before = static_cast<int>(changed.count());
    // It has to sit on the appearance's own connection; on another one, its arrival would say
    // nothing about what the appearance has received.
    Marker marker(bus.connect(QStringLiteral("client")));
    emitChange(portalBus, 2); // the same value again: no signal
    emitChange(portalBus, 0); // no preference: the palette decides (light under the test platform)
    ASSERT_TRUE(marker.roundTrip(portalBus));
    EXPECT_EQ(appearance.systemScheme(), PortalAppearance::schemeFromPalette());
    // With a light palette both changes leave the scheme light and the count stays. With a dark
    // palette the 0 turns light into dark, which is one signal more.
    EXPECT_EQ(changed.count(), before + (PortalAppearance::schemeFromPalette() == ColorScheme::light ? 0 : 1));
}

TEST(PortalAppearance, WithoutAPortalThePaletteDecides)
{
    PrivateBus bus;
    if (!bus.isUp())
        GTEST_SKIP() << "no dbus-daemon";
    PortalAppearance appearance(bus.connect(QStringLiteral("client")));
    // The read of the missing portal fails and is answered: the bus has replied once it answers a
    // later call on the same connection.
    QDBusConnection client = bus.connect(QStringLiteral("client"));
    // GetId is answered by the bus daemon itself, so this blocking call works without a portal.
    ASSERT_TRUE(client.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                           QStringLiteral("/org/freedesktop/DBus"),
                                                           QStringLiteral("org.freedesktop.DBus"),
                                                           QStringLiteral("GetId")))
                    .type() == QDBusMessage::ReplyMessage);
    // The error reply has reached the connection, but the appearance gets to handle it only when
    // events run.
    drainEvents();
    EXPECT_FALSE(appearance.portalScheme());
    EXPECT_EQ(appearance.systemScheme(), PortalAppearance::schemeFromPalette());
}

#include "PortalAppearanceTest.moc"
