#include "Services/FileChooser.h"

#include "Platform/FileDialogs.h"
#include "Services/ForegroundSession.h"
#include "Services/PanelControl.h"

namespace FileChooser {

void pick(const QString& message, const QStringList& types, std::function<void(std::optional<QString>)> completion)
{
    if (PanelControl* panel = PanelControl::shared())
        panel->setSuppressAutoCollapse(true);
    ForegroundSession::begin();
    FileDialogs::shared().chooseFile(message, types, [completion = std::move(completion)](std::optional<QString> path) {
        ForegroundSession::end();
        if (path && path->isEmpty())
            path.reset();
        if (completion)
            completion(path);
        if (PanelControl* panel = PanelControl::shared())
            panel->releaseAutoCollapse(0.4);
    });
}

} // namespace FileChooser
