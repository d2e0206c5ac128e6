#pragma once

#include "Platform/Background.h"

#include <QHash>
#include <QMutex>
#include <QThreadPool>

#include <memory>

// Background work on a QThreadPool; each file's writer is a one-slot queue that coalesces to the
// newest snapshot while a write is running.
class ThreadPoolBackground final : public Background {
public:
    ThreadPoolBackground();
    ~ThreadPoolBackground() override;

    void run(Priority priority, std::function<void()> work) override;
    void runOnUserFiles(std::function<void()> work) override;
    std::shared_ptr<SerialWriter> writer(const QString& name) override;
    void flushAll() override;
    // Every writer flushed and every job ended.
    void waitForAll();

private:
    QThreadPool pool_;
    std::shared_ptr<struct UserFileLane> userFiles_;
    QMutex mutex_;
    QHash<QString, std::shared_ptr<SerialWriter>> writers_;
};
