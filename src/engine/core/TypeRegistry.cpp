/*
 * Keeps component types by name in one process-wide map, filled by the static registrars and read
 * through Find and Names.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
// Built on first use, since registrars in other source files may run before this one's statics.
std::map<std::string, ComponentType, std::less<>>& Types() {
    static std::map<std::string, ComponentType, std::less<>> t;
    return t;
}
}  // namespace

void TypeRegistry::Register(ComponentType t) {
    auto& types = Types();
    if (types.count(t.name)) {
        Log::Error("[TypeRegistry] component type \"" + t.name + "\" registered twice");
        return;
    }
    // Copied first, because t is moved from in the same call.
    std::string n = t.name;
    types.emplace(std::move(n), std::move(t));
}

const ComponentType* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : &it->second;
}

std::vector<std::string> TypeRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, t] : Types()) out.push_back(n);
    return out;
}

}  // namespace engine
