#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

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

// The backends one owner installed: each is taken out again by undo() or at the end of this object,
// where the slot still holds it, and what it replaced goes back (the latest first).
class Installs {
public:
    Installs() = default;
    ~Installs() { undo(); }
    Installs(const Installs&) = delete;
    Installs& operator=(const Installs&) = delete;

    template <class T>
    void add(T* backend)
    {
        T* previous = install<T>(backend);
        undo_.push_back([backend, previous] {
            if (Slot<T>::instance == backend)
                Slot<T>::instance = previous;
        });
    }
    void undo()
    {
        while (!undo_.empty()) {
            undo_.back()();
            undo_.pop_back();
        }
    }
    bool empty() const { return undo_.empty(); }

private:
    std::vector<std::function<void()>> undo_;
};

} // namespace Platform
