#pragma once

#include <QtGlobal>

// The process-wide backend of one desktop facility. App/ installs the real backends once at start-up
// (PlatformSetup); the test programs put a null backend in every slot before their first test, and
// tests install fakes over them. Nothing else chooses a backend, and no slot is empty while code runs.
namespace Platform {

template <class T>
struct Slot {
    static inline T* instance = nullptr;
};

template <class T>
T& get()
{
    Q_ASSERT_X(Slot<T>::instance, "Platform::get", "facility used before a backend was installed");
    return *Slot<T>::instance;
}

// Installs `backend` (not owned) and returns the previous one.
template <class T>
T* install(T* backend)
{
    T* previous = Slot<T>::instance;
    Slot<T>::instance = backend;
    return previous;
}

// Installs a backend for the lifetime of a scope, restoring the previous one afterwards.
template <class T>
class ScopedInstall {
public:
    explicit ScopedInstall(T* backend) : previous_(install<T>(backend)) {}
    ~ScopedInstall() { install<T>(previous_); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    T* previous_;
};

} // namespace Platform
