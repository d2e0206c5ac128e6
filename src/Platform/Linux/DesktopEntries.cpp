/*
 * Builds two hashes from the desktop files, id to entry and window class to id, and answers
 * lookups from them. The first lookup runs load(), which walks the folders in order, derives an id
 * from each path and hands the file to parse(). Later lookups use the hashes alone, so files
 * installed afterwards are not seen. Folder order matters, because the first entry accepted for an
 * id or a window class is kept.
 */
#include "Platform/Linux/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>

DesktopEntries::DesktopEntries(QStringList dirs) : dirs_(std::move(dirs)) {}

QStringList DesktopEntries::standardDirs()
{
    QStringList dirs;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset or empty variable is not an absolute path either, so this one test sends unset,
    // empty and relative values to the default.
    if (!QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    dirs << dataHome + QStringLiteral("/applications");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    // Relative items are dropped: "opt:/usr/share" yields only /usr/share/applications.
    for (const QString& d : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(d))
            dirs << d + QStringLiteral("/applications");
    }
    return dirs;
}

std::optional<DesktopEntries::Entry> DesktopEntries::parse(const QString& path, const QString& id)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const QString lang = QLocale().name();               // de_DE
    const QString shortLang = lang.section(QLatin1Char('_'), 0, 0); // de
    bool inEntry = false;
    bool isApplication = false;
    QString name, nameLang, nameShort;
    Entry e;
    e.id = id;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as [Desktop Action new-window], can have a Name of their own,
            // which would overwrite the application's.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry || line.startsWith(QLatin1Char('#')))
            continue;
        // The first '=' splits the line, so a value may itself contain '='. A line without one, or
        // with nothing before it, is skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Type"))
            isApplication = value == QLatin1String("Application");
        else if (key == QLatin1String("Name"))
            name = value;
        else if (key == QStringLiteral("Name[%1]").arg(lang))
            nameLang = value;
        else if (key == QStringLiteral("Name[%1]").arg(shortLang))
            nameShort = value;
        else if (key == QLatin1String("StartupWMClass"))
            e.startupWMClass = value;
    }
    // Decided after the loop because Type may come after the other keys.
    if (!isApplication)
        return std::nullopt;
    e.name = !nameLang.isEmpty() ? nameLang : !nameShort.isEmpty() ? nameShort : name;
    return e;
}

void DesktopEntries::load() const
{
    if (loaded_)
        return;
    loaded_ = true;
    for (const QString& dir : dirs_) {
        QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The id is the path below the folder with '/' turned into '-', without ".desktop".
            QString id = QDir(dir).relativeFilePath(path);
            // sizeof counts the terminating zero, hence the - 1: "kde/okular.desktop" loses 8
            // characters, then becomes "kde-okular".
            id.chop(int(sizeof(".desktop") - 1));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (byId_.contains(id)) // an earlier folder wins
                continue;
            // A file that parse() turns down leaves its id free, so a later folder can still
            // supply it.
            const std::optional<Entry> e = parse(path, id);
            if (!e)
                continue;
            byId_.insert(id, *e);
            if (!e->startupWMClass.isEmpty() && !idByClass_.contains(e->startupWMClass))
                idByClass_.insert(e->startupWMClass, id);
        }
    }
}

std::optional<DesktopEntries::Entry> DesktopEntries::byId(const QString& id) const
{
    load();
    if (auto it = byId_.constFind(id); it != byId_.constEnd())
        return *it;
    return std::nullopt;
}

std::optional<DesktopEntries::Entry> DesktopEntries::byWindowClass(const QString& windowClass) const
{
    load();
    if (auto it = idByClass_.constFind(windowClass); it != idByClass_.constEnd())
        return byId(*it);
    return std::nullopt;
}
