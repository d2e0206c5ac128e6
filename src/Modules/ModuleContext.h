#pragma once

#include <typeindex>
#include <unordered_map>

class Haptics;
class SettingsStore;

// What the parts of a tool (its view, badge, drop delivery, hot-key step, start and quit) are built
// with: the shared collaborators every tool may use, and the tools' own services. The composition root
// makes the program's; a test makes its own and provides fakes. A tool service nobody provided is that
// service's shared instance, created on first use.
class ModuleContext {
public:
    ModuleContext(SettingsStore& settings, Haptics& haptics) : settings_(settings), haptics_(haptics) {}

    SettingsStore& settings() const { return settings_; }
    Haptics& haptics() const { return haptics_; }

    template <class Service>
    Service& service() const
    {
        if (auto it = services_.find(std::type_index(typeid(Service))); it != services_.end())
            return *static_cast<Service*>(it->second);
        return Service::shared();
    }
    // `service` stands in for Service::shared() in everything built with this context.
    template <class Service>
    void provide(Service* service)
    {
        services_[std::type_index(typeid(Service))] = service;
    }

    // The installed context (the composition root's), else one on the shared store and haptics.
    static ModuleContext& shared();
    // shared(), or none where it could not be made: no context installed and no preferences or haptics
    // backend (tests that build their own collaborators and draw a tool strip).
    static ModuleContext* available();
    static void install(ModuleContext* context);

private:
    SettingsStore& settings_;
    Haptics& haptics_;
    std::unordered_map<std::type_index, void*> services_;
};
