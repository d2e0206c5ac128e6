#include "support/TestSupport.h"

#include <QCoreApplication>

struct ScopedHome::Saved {
    QByteArray home, config, data, runtime;
};

ScopedHome::ScopedHome() : saved_(std::make_unique<Saved>())
{
    saved_->home = qgetenv("HOME");
    saved_->config = qgetenv("XDG_CONFIG_HOME");
    saved_->data = qgetenv("XDG_DATA_HOME");
    saved_->runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("HOME", dir_.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
}

ScopedHome::~ScopedHome()
{
    auto restore = [](const char* name, const QByteArray& v) {
        if (v.isNull())
            qunsetenv(name);
        else
            qputenv(name, v);
    };
    restore("HOME", saved_->home);
    restore("XDG_CONFIG_HOME", saved_->config);
    restore("XDG_DATA_HOME", saved_->data);
    restore("XDG_RUNTIME_DIR", saved_->runtime);
}

void drainEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // A test body runs outside any event loop, and Qt holds back a deleteLater() posted there until some
    // event loop runs: without this the object would outlive the test and the fakes it points to, and die
    // inside the first later test that opens a menu or waits for a window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
