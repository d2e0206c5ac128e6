#pragma once

#include "Platform/Workspace.h"

// Opens through the desktop's URL handlers (xdg-open and friends, via Qt).
class DesktopWorkspace final : public Workspace {
public:
    bool open(const QUrl& url) override;
};
