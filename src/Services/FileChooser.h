#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The single-file open dialog of the inspector tools. Holds the panel open while the dialog is up,
// and lets it collapse again 0.4 s after the dialog closed.
namespace FileChooser {

// `types`: the kinds that may be chosen ("image", "audio", or MIME types). Returns at once; the
// completion runs later on the main thread, exactly once, with the chosen file or none.
void pick(const QString& message, const QStringList& types, std::function<void(std::optional<QString>)> completion);

} // namespace FileChooser
