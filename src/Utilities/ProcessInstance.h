#pragma once

#include "Utilities/TypeName.h"

#include <QtGlobal>

// The one instance of a program-wide object that is reached by name (`SettingsStore::shared()` and the
// like): the one the composition root made, registered for as long as the program runs. Code below the
// root is handed its collaborators in its constructor instead; a test builds its own and registers none.
template <class T>
class ProcessInstance {
public:
    static T& get()
    {
        if (!current_)
            qFatal("%s::shared() used while no program instance is registered", typeName<T>().constData());
        return *current_;
    }

    // Registers `instance` while the scope lasts.
    class Scope {
    public:
        explicit Scope(T& instance) : previous_(current_) { current_ = &instance; }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        T* previous_;
    };

private:
    static inline T* current_ = nullptr;
};
