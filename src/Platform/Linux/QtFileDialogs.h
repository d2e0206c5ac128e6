#pragma once

#include "Platform/FileDialogs.h"

// Qt's own dialogs (not the desktop's), so they behave the same everywhere; non-modal.
class QtFileDialogs final : public FileDialogs {
public:
    void chooseFile(const QString& message, const QStringList& types,
                    std::function<void(std::optional<QString>)> completion) override;
    void chooseFolders(const QString& message, const QString& prompt,
                       std::function<void(std::optional<QStringList>)> completion) override;

    // The name filter for broad kinds ("image", "audio") or MIME types, from the MIME database.
    static QStringList nameFilters(const QStringList& types);
};
