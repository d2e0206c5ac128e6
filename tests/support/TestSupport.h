#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A private HOME with its XDG folders for one test; the previous environment comes back afterwards.
class ScopedHome {
public:
    ScopedHome();
    ~ScopedHome();
    QString path() const { return dir_.path(); }
    QString dataHome() const { return dir_.path() + QStringLiteral("/.local/share"); }
    QString configHome() const { return dir_.path() + QStringLiteral("/.config"); }

private:
    QTemporaryDir dir_;
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

// Spins the event loop until `done()` or `timeoutMs` passes; returns done().
template <class F>
bool waitUntil(F done, int timeoutMs = 5000);

// Processes posted and queued events once, as a turn of the event loop would.
void drainEvents();

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

template <class F>
bool waitUntil(F done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}
