#include "Services/FileChooser.h"

#include "Platform/FileDialogs.h"
#include "Services/ForegroundSession.h"
#include "Services/PanelControl.h"

namespace FileChooser {

void pick(PanelControl* panel, const QString& message, const QStringList& types,
          std::function<void(std::optional<QString>)> completion)
{
    if (panel)
        panel->setSuppressAutoCollapse(true);
    ForegroundSession::begin();
    FileDialogs::shared().chooseFile(message, types, [panel, completion = std::move(completion)](std::optional<QString> path) {
        ForegroundSession::end();
        if (path && path->isEmpty())
            path.reset();
        if (completion)
            completion(path);
        // A cancelled dialog leaves the panel as it was, and free to close at once.
        if (panel)
            panel->releaseAutoCollapse(path ? 0.4 : 0);
    });
}

} // namespace FileChooser
