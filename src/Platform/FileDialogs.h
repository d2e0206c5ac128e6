#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Open dialogs, shown as free-standing, non-modal windows. Each completion runs exactly once on the
// main thread, after the dialog has closed.
class FileDialogs {
public:
    // What a single-file dialog may choose: broad kinds ("image", "audio") or MIME types.
    virtual ~FileDialogs() = default;

    virtual void chooseFile(const QString& message, const QStringList& types,
                            std::function<void(std::optional<QString> path)> completion) = 0;
    // Several folders and nothing else; `prompt` names the confirming button. The completion gets the
    // chosen folders, or none when the dialog was cancelled.
    virtual void chooseFolders(const QString& message, const QString& prompt,
                               std::function<void(std::optional<QStringList> paths)> completion) = 0;

    static FileDialogs& shared();
};
