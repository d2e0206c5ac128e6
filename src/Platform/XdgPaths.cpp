/*
 * Resolves the XDG base folders from the environment, with fallbacks, and creates folders with
 * narrow modes. The lookups go through absoluteEnv(), so that an empty or relative value counts as
 * unset. runtimeDir() uses its /tmp fallback only once claimPrivateDirectory() has made or
 * accepted it, so callers must handle an empty result.
 */
#include "Platform/XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString absoluteEnv(const char* name)
{
    const QString v = qEnvironmentVariable(name);
    if (v.isEmpty() || !QDir::isAbsolutePath(v))
        return {};
    return QDir::cleanPath(v);
}

} // namespace

namespace XdgPaths {

QString home()
{
    const QString h = absoluteEnv("HOME");
    // A HOME of "/" gives way to the password database and is used only when that has no absolute
    // path either.
    if (!h.isEmpty() && h != QStringLiteral("/"))
        return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return QDir::cleanPath(QString::fromLocal8Bit(pw->pw_dir));
    return h.isEmpty() ? QDir::tempPath() : h;
}

QString configHome()
{
    const QString v = absoluteEnv("XDG_CONFIG_HOME");
    return v.isEmpty() ? home() + QStringLiteral("/.config") : v;
}

QString dataHome()
{
    const QString v = absoluteEnv("XDG_DATA_HOME");
    return v.isEmpty() ? home() + QStringLiteral("/.local/share") : v;
}

QString runtimeDir()
{
    const QString v = absoluteEnv("XDG_RUNTIME_DIR");
    if (!v.isEmpty())
        return v;
    const QString fallback = QStringLiteral("/tmp/quillbay-runtime-%1").arg(getuid());
    return claimPrivateDirectory(fallback) ? fallback : QString();
}

bool isPrivateDirectory(const QString& path)
{
    // lstat, not stat: a link must be judged as a link, and so fail, even when it points to a
    // private folder.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // The mask includes the setuid, setgid and sticky bits, so 01700 fails as 0755 does.
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 07777) == 0700;
}

bool claimPrivateDirectory(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // A failed mkdir is not reported here: a folder that already exists keeps its mode and is
    // judged by the check below.
    if (::mkdir(native.constData(), 0700) == 0)
        ::chmod(native.constData(), 0700); // the umask may have taken bits away
    return isPrivateDirectory(path);
}

bool ensureDirectory(const QString& path, QString* error)
{
    // mkdir(2) is atomic, so two threads racing here both end with the folder; EEXIST is success.
    const QString clean = QDir::cleanPath(path);
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString current;
    for (int i = 0; i < parts.size(); ++i) {
        // Walks down from the root: "/a/b/c" tries "/a", "/a/b", then "/a/b/c", and only the last
        // is made with 0700.
        current += u'/' + parts.at(i);
        const bool last = i == parts.size() - 1;
        const QByteArray native = QFile::encodeName(current);
        if (::mkdir(native.constData(), last ? 0700 : 0755) != 0 && errno != EEXIST) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    struct stat st {};
    const QByteArray native = QFile::encodeName(clean);
    // EEXIST also comes back when a plain file has the name, hence this check. stat follows links,
    // so a link to a folder is accepted.
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error)
            *error = QStringLiteral("Not a folder: %1").arg(clean);
        return false;
    }
    return true;
}

bool ensurePrivateDirectory(const QString& path, QString* error)
{
    if (!ensureDirectory(path, error))
        return false;
    struct stat st {};
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    // Narrows a folder that was already there, say from 0755 to 0700, but only one this user owns.
    if (::stat(native.constData(), &st) == 0 && (st.st_mode & 0777) != 0700 && st.st_uid == getuid())
        ::chmod(native.constData(), 0700);
    return true;
}

} // namespace XdgPaths
