#pragma once

#include <QByteArray>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

// The readable name of a type, for messages about wiring ("ColorService", not "12ColorService").
template <class T>
QByteArray typeName()
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    const QByteArray name = status == 0 && demangled ? QByteArray(demangled) : QByteArray(typeid(T).name());
    std::free(demangled);
    return name;
}
