/*
 * Looks up component types by name: Create goes through Find, so an unregistered name yields null
 * from both, and Get returns one shared registry.
 */
#include "engine/scene/ComponentRegistry.h"

namespace eng {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    const TypeInfo* t = Find(name);
    return t ? t->make() : nullptr;
}

}  // namespace eng
