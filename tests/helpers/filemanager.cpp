// A stand-in file manager on the session bus: owns org.freedesktop.FileManager1 and says each call.
//   ready                      once the name is owned
//   ShowItems <uri> ...        for each call
#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <cstdio>

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

class FileManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString&) { say(QStringLiteral("ShowItems ") + uris.join(u' ')); }
    void ShowFolders(const QStringList& uris, const QString&) { say(QStringLiteral("ShowFolders ") + uris.join(u' ')); }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FileManager manager;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.FileManager1"))) {
        say(QStringLiteral("failed"));
        return 1;
    }
    say(QStringLiteral("ready"));
    return app.exec();
}

#include "filemanager.moc"
