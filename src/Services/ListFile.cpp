#include "Services/ListFile.h"

#include "Platform/XdgPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ListFile {

std::optional<QByteArray> read(const QString& path, qint64 maxBytes)
{
    // A symbolic link to a regular file is followed; anything that is not a regular file is never
    // opened, so a FIFO cannot block the start-up.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The size may have grown since the stat: read one byte past the cap to notice.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool write(const QString& path, const QByteArray& bytes)
{
    XdgPaths::ensurePrivateDirectory(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace ListFile
