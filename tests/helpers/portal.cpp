// A stand-in for the desktop's settings portal on the session bus the test gives it: answers Read and
// ReadOne for org.freedesktop.appearance / color-scheme and, for every line "scheme N" on stdin, stores
// N and emits SettingChanged. Prints "ready" once it owns the portal's name, "scheme N" after each change.
#include "HelperOutput.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSocketNotifier>

#include <unistd.h>

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

class Settings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    uint scheme = 0;

public Q_SLOTS:
    QDBusVariant Read(const QString& ns, const QString& key)
    {
        // Read answers with the value inside one variant more than the signal carries.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(value(ns, key))));
    }
    QDBusVariant ReadOne(const QString& ns, const QString& key) { return QDBusVariant(value(ns, key)); }

private:
    QVariant value(const QString& ns, const QString& key) const
    {
        if (ns == kNamespace && key == kKey)
            return QVariant::fromValue(scheme);
        return QVariant(QString());
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Settings settings;
    if (argc > 1)
        settings.scheme = QString::fromLocal8Bit(argv[1]).toUInt();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(kPath, &settings, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        say(QStringLiteral("error cannot own the portal's name"));
        return 1;
    }
    const auto emitChange = [&](uint scheme) {
        settings.scheme = scheme;
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
        signal << kNamespace << kKey << QVariant::fromValue(QDBusVariant(QVariant::fromValue(settings.scheme)));
        bus.send(signal);
        say(QStringLiteral("scheme %1").arg(settings.scheme));
    };
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char chunk[256];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(chunk, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QStringList words = QString::fromLocal8Bit(pending.left(end)).simplified().split(u' ');
            pending.remove(0, end + 1);
            if (words.size() == 2 && words[0] == QLatin1String("scheme"))
                emitChange(words[1].toUInt());
        }
    });
    say(QStringLiteral("ready"));
    return app.exec();
}

#include "portal.moc"
