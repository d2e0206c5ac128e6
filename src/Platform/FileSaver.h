#pragma once

#include "Platform/SafeFile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;
class QLoggingCategory;

// One file the program keeps whole and replaces on every change (the preferences, the clipboard
// history, the list files), and what its saves know between two saves. A file that was there and
// could not be read is never destroyed: it is moved aside as "<name>.unreadable" (0600) by the first
// save. Every save creates the private folder, writes a temporary file beside the file (0600), checks
// every write and the flush, and only then renames it over the old one. A failed save is logged once,
// the first save after it once more; nothing of the contents is ever logged.
//
// The loader touches it before the first save is submitted; from then on only the file's serial
// writer does, one save at a time.
class FileSaver {
public:
    // `what` names the file in the log ("clipboard history", "preferences file"); `category` is where its lines go.
    FileSaver(QString path, QString what, const QLoggingCategory& category);

    const QString& path() const { return path_; }

    // The file's bytes when it is a regular file of at most `maxBytes`; none when it is missing (not
    // logged) or cannot be read (logged, and kept aside by the next save).
    std::optional<QByteArray> read(qint64 maxBytes);
    // The loader found the file unusable for `reason`: logged, and kept aside by the next save.
    void markUnreadable(const QString& reason);

    // Replaces the file with `bytes`, or with what `fill` writes (false from it gives up). False when
    // nothing was replaced.
    bool save(const QByteArray& bytes);
    bool save(const std::function<bool(QIODevice&)>& fill);

private:
    void failed(const QString& message);

    QString path_;
    QString what_;
    const QLoggingCategory& category_;
    bool keepAsideBeforeSave_ = false; // the file on disk could not be read
    bool failing_ = false;             // a failed save was logged; the next success is too
};
