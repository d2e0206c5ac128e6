#include "Services/ListFile.h"

#include "Platform/LogCategories.h"
#include "Platform/SafeFile.h"
#include "Platform/XdgPaths.h"

#include <QFileInfo>

namespace ListFile {

std::optional<QByteArray> read(const QString& path, State& state, qint64 maxBytes)
{
    SafeFile::Read r = SafeFile::readRegularFile(path, maxBytes);
    if (r.ok())
        return std::move(r.bytes);
    if (r.status == SafeFile::Read::Status::unreadable) {
        qCWarning(lcLists, "%s could not be read (%s); it is kept beside at the next save.",
                  qUtf8Printable(QFileInfo(path).fileName()), qUtf8Printable(r.reason));
        state.keepAsideBeforeSave = true;
    }
    return std::nullopt;
}

void markUnreadable(const QString& path, State& state)
{
    qCWarning(lcLists, "%s is not a list this program wrote; it is kept beside at the next save.",
              qUtf8Printable(QFileInfo(path).fileName()));
    state.keepAsideBeforeSave = true;
}

bool write(const QString& path, const QByteArray& bytes, State& state)
{
    XdgPaths::ensurePrivateDirectory(QFileInfo(path).absolutePath());
    if (state.keepAsideBeforeSave) {
        QString error;
        if (!SafeFile::keepUnreadableAside(path, &error)) {
            // Replacing it now would lose it: this save waits for the next one.
            if (!std::exchange(state.failing, true))
                qCWarning(lcLists, "Could not keep the unreadable %s aside (%s); not saving.",
                          qUtf8Printable(QFileInfo(path).fileName()), qUtf8Printable(error));
            return false;
        }
        state.keepAsideBeforeSave = false;
        qCWarning(lcLists, "Kept the unreadable list as %s.", qUtf8Printable(SafeFile::unreadableCopyPath(path)));
    }
    QString error;
    if (!SafeFile::writeAtomically(path, bytes, &error)) {
        if (!std::exchange(state.failing, true))
            qCWarning(lcLists, "%s could not be saved: %s", qUtf8Printable(QFileInfo(path).fileName()),
                      qUtf8Printable(error));
        return false;
    }
    if (std::exchange(state.failing, false))
        qCInfo(lcLists, "%s is saved again.", qUtf8Printable(QFileInfo(path).fileName()));
    return true;
}

} // namespace ListFile
