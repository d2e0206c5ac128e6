#pragma once

#include "Platform/Alerts.h"
#include "Platform/Workspace.h"

#include <QList>

// Records what the program asked the desktop to open.
class FakeWorkspace final : public Workspace {
public:
    bool open(const QUrl& url) override
    {
        opened.append(url);
        return result;
    }
    QList<QUrl> opened;
    bool result = true;
};

// Answers every alert with `answer` (a button index, or -1 for closed otherwise) and keeps what it showed.
class FakeAlerts final : public Alerts {
public:
    int run(const Alert& alert) override
    {
        shown.append(alert);
        return answer;
    }
    QList<Alert> shown;
    int answer = -1;
};
