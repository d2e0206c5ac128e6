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

// Spins the event loop until `done()` or `timeoutMs` passes; returns done(). Between checks the loop
// waits for the next event, at most 2 ms, as the program's own loop does: what runs only when the loop
// is about to block (reading events a blocking reply left queued on our X connection) runs here too.
template <class F>
bool waitUntil(F done, int timeoutMs = 5000);

// Processes posted and queued events once, as a turn of the event loop would.
void drainEvents();

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

template <class F>
bool waitUntil(F done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(2);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
