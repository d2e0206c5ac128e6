#pragma once

#include "Utilities/TypeName.h"

#include <QtGlobal>

#include <typeindex>
#include <unordered_map>

class Haptics;
class PanelControl;
class SettingsStore;

// What the parts of a tool (its view, badge, drop delivery, hot-key step, start and quit) are built
// with: the shared collaborators every tool may use, and the tools' own services. The composition root
// makes the program's and provides every tool's service; a test makes its own and provides fakes. What
// nobody provided is the installed desktop facility, or the program's one instance of a service.
class ModuleContext {
public:
    // `panel`: the panel the tools steer (close after a use, hold open under a dialog); none in tests.
    ModuleContext(SettingsStore& settings, Haptics& haptics, PanelControl* panel = nullptr)
        : settings_(settings), haptics_(haptics), panel_(panel)
    {
    }

    SettingsStore& settings() const { return settings_; }
    Haptics& haptics() const { return haptics_; }
    PanelControl* panel() const { return panel_; }

    template <class Service>
    Service& service() const
    {
        if (auto it = services_.find(std::type_index(typeid(Service))); it != services_.end())
            return *static_cast<Service*>(it->second);
        if constexpr (requires { Service::shared(); }) {
            return Service::shared();
        } else {
            qFatal("ModuleContext: %s was not provided", typeName<Service>().constData());
        }
    }
    template <class Service>
    void provide(Service* service)
    {
        services_[std::type_index(typeid(Service))] = service;
    }

private:
    SettingsStore& settings_;
    Haptics& haptics_;
    PanelControl* panel_;
    std::unordered_map<std::type_index, void*> services_;
};
