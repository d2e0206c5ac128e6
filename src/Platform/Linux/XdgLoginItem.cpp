/*
 * Turns the login item into a desktop entry file and reads its state back from that file. Nothing
 * is cached: status() parses the file on each call, so edits made by the desktop or the user show
 * at once. Registering writes the whole entry afresh, which also replaces a switched-off one with
 * an enabled one, and unregistering deletes it.
 */
#include "Platform/Linux/XdgLoginItem.h"

#include "Platform/XdgPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

XdgLoginItem::XdgLoginItem(QString program, QString path) : program_(std::move(program)), path_(std::move(path)) {}

QString XdgLoginItem::defaultPath()
{
    return XdgPaths::configHome() + QStringLiteral("/autostart/quillbay.desktop");
}

LoginItem::Status XdgLoginItem::status() const
{
    QFile f(path_);
    if (!f.exists())
        return Status::NotRegistered;
    if (!f.open(QIODevice::ReadOnly))
        return Status::NotFound;
    // Keys count only inside the main group; the same key under another header is ignored.
    bool inEntry = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        // Splits at the first equals sign and trims both sides, so "Hidden = true" matches as
        // well. A commented "#Hidden=true" yields the key "#Hidden", which matches nothing.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if ((key == QLatin1String("Hidden") && value == QLatin1String("true")) ||
            (key == QLatin1String("X-GNOME-Autostart-enabled") && value == QLatin1String("false")))
            return Status::RequiresApproval;
    }
    return Status::Enabled;
}

QString XdgLoginItem::execLine(const QString& program)
{
    // Inside double quotes, ", `, $ and \ take a backslash; % is doubled as a field code escape. The
    // whole value is then a string value, whose own escape rule doubles every backslash again.
    QString quoted;
    for (QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    // Second pass, over the quotes as well: /opt/a$b is "/opt/a\$b" after the first pass and
    // "/opt/a\\$b" after this one. A backslash in the path ends up as four.
    QString value;
    for (QChar c : quoted) {
        if (c == u'\\')
            value += QStringLiteral("\\\\");
        else if (c == u'\n')
            value += QStringLiteral("\\n");
        else if (c == u'\t')
            value += QStringLiteral("\\t");
        else if (c == u'\r')
            value += QStringLiteral("\\r");
        else
            value += c;
    }
    return value;
}

QString XdgLoginItem::entryText() const
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quillbay\n"
                          "Exec=%1\n"
                          "Icon=io.quillbay.Quillbay\n"
                          "X-GNOME-Autostart-enabled=true\n"
                          "NoDisplay=true\n")
        .arg(execLine(program_));
}

bool XdgLoginItem::registerItem(QString* error)
{
    QString dirError;
    // The autostart folder belongs to the desktop: its mode is the user's to choose.
    if (!XdgPaths::ensureDirectory(QFileInfo(path_).absolutePath(), &dirError)) {
        if (error)
            *error = dirError;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed save
    // leaves the old entry in place.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // The result needs no check here: QSaveFile remembers a write error and commit() then fails.
    f.write(entryText().toUtf8());
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool XdgLoginItem::unregisterItem(QString* error)
{
    QFile f(path_);
    // An entry that is already gone counts as success, so unregistering twice is harmless.
    if (!f.exists() || f.remove())
        return true;
    if (error)
        *error = f.errorString();
    return false;
}
