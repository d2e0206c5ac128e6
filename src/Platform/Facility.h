#pragma once

#include <QtGlobal>

// The process-wide backend of one desktop facility. App/ installs the real backends once at start-up
// (PlatformSetup), tests install fakes; nothing else chooses a backend.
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

template <class T>
bool has()
{
    return Slot<T>::instance != nullptr;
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
