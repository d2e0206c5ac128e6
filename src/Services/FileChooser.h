#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class PanelControl;

// The single-file open dialog of the inspector tools. Holds the panel open while the dialog is up,
// and lets it collapse again 0.4 s after a file was chosen, at once after a cancel.
namespace FileChooser {

// `panel`: the panel to hold open, if any. `types`: the kinds that may be chosen ("image", "audio", or MIME types). Returns at once; the
// completion runs later on the main thread, exactly once, with the chosen file or none.
void pick(PanelControl* panel, const QString& message, const QStringList& types, std::function<void(std::optional<QString>)> completion);

} // namespace FileChooser
