/*
 * Loads one file and replaces it whole, remembering two things between calls. An unreadable file
 * sets a flag that makes the next save move it aside before writing; a logged failure sets
 * another, which keeps repeated failures quiet until a save gets through. Both save overloads end
 * in the one that takes a fill function. Nothing here locks, so calls must not overlap.
 */
#include "Platform/FileSaver.h"

#include "Platform/XdgPaths.h"

#include <QFileInfo>
#include <QLoggingCategory>

FileSaver::FileSaver(QString path, QString what, const QLoggingCategory& category)
    : path_(std::move(path)), what_(std::move(what)), category_(category)
{
}

std::optional<QByteArray> FileSaver::read(qint64 maxBytes)
{
    SafeFile::Read r = SafeFile::readRegularFile(path_, maxBytes);
    if (r.ok())
        return std::move(r.bytes);
    // Only the unreadable status arms the keep-aside step; a missing file leaves nothing to
    // preserve and returns none silently.
    if (r.status == SafeFile::Read::Status::unreadable)
        markUnreadable(r.reason);
    return std::nullopt;
}

void FileSaver::markUnreadable(const QString& reason)
{
    keepAsideBeforeSave_ = true;
    qCWarning(category_, "The %s %s is unreadable (%s): starting without it; it is kept as %s by the next save.",
              qUtf8Printable(what_), qUtf8Printable(path_), qUtf8Printable(reason),
              qUtf8Printable(SafeFile::unreadableCopyPath(path_)));
}

void FileSaver::failed(const QString& message)
{
    // Once until a save succeeds: a full disk fails every save after it.
    if (!std::exchange(failing_, true))
        qCWarning(category_, "%s", qUtf8Printable(message));
}

bool FileSaver::save(const QByteArray& bytes)
{
    // A short write compares unequal and so counts as a failure, which leaves the old file in
    // place.
    return save([&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); });
}

bool FileSaver::save(const std::function<bool(QIODevice&)>& fill)
{
    // Whatever the file holds is the user's: a private folder and a file only they can read.
    XdgPaths::ensurePrivateDirectory(QFileInfo(path_).absolutePath());
    if (keepAsideBeforeSave_) {
        QString error;
        if (!SafeFile::keepUnreadableAside(path_, &error)) {
            // Replacing it now would lose it: this save waits for the next one.
            failed(QStringLiteral("Could not keep the unreadable %1 aside (%2); not saving.").arg(what_, error));
            return false;
        }
        // Cleared only once the move has succeeded, so a failed move is tried again by the next
        // save. If the write below then fails, the copy already moved aside is not touched again.
        keepAsideBeforeSave_ = false;
        qCWarning(category_, "Kept the unreadable %s as %s.", qUtf8Printable(what_),
                  qUtf8Printable(SafeFile::unreadableCopyPath(path_)));
    }
    QString error;
    if (!SafeFile::writeAtomically(path_, fill, &error)) {
        failed(QStringLiteral("Could not save the %1 to %2: %3; the previous file stays.").arg(what_, path_, error));
        return false;
    }
    if (std::exchange(failing_, false))
        qCInfo(category_, "Saved the %s to %s again.", qUtf8Printable(what_), qUtf8Printable(path_));
    return true;
}
