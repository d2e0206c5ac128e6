#pragma once

#include "Platform/Alerts.h"
#include "Platform/Workspace.h"

#include <QList>
#include <QStringList>

// Records what the program asked the desktop to open.
class FakeWorkspace final : public Workspace {
public:
    bool open(const QUrl& url) override
    {
        opened.append(url);
        return result;
    }
    void reveal(const QString& path) override { revealed.append(path); }
    QIcon icon(const QString& path, bool) override
    {
        iconsAsked.append(path);
        return {};
    }
    QList<QUrl> opened;
    QStringList revealed;
    QStringList iconsAsked;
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
