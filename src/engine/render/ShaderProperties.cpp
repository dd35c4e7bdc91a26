/*
 * Keeps named values in one ordered map, where a name has a single entry whose kind may change
 * from one write to the next. Writes end in Set, or in Remove for a null texture; the typed
 * getters go through Find and treat a value of another kind like a missing one.
 */
#include "engine/render/ShaderProperties.h"

namespace engine {

// The map compares with std::less<>, so the lookup takes the string_view as it is and a
// std::string key is built just for a new name.
void ShaderProperties::Set(std::string_view name, Value v) {
    auto it = values_.find(name);
    if (it == values_.end())
        values_.emplace(std::string(name), std::move(v));
    else
        it->second = std::move(v);
}

void ShaderProperties::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    if (!t)
        Remove(name);
    else
        Set(name, std::move(t));
}

// The pointer leads into the map entry: adding other names leaves it valid, a later write to this
// name changes what it shows, and Remove or Clear ends it.
const ShaderProperties::Value* ShaderProperties::Find(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

float ShaderProperties::GetFloat(std::string_view name, float fallback) const {
    const Value* v = Find(name);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}

Vec4 ShaderProperties::GetVector(std::string_view name, Vec4 fallback) const {
    const Value* v = Find(name);
    return v && std::holds_alternative<Vec4>(*v) ? std::get<Vec4>(*v) : fallback;
}

Color ShaderProperties::GetColor(std::string_view name, Color fallback) const {
    const Value* v = Find(name);
    if (!v || !std::holds_alternative<Vec4>(*v)) return fallback;
    Vec4 c = std::get<Vec4>(*v);
    return {c.x, c.y, c.z, c.w};
}

std::shared_ptr<Texture> ShaderProperties::GetTexture(std::string_view name) const {
    const Value* v = Find(name);
    return v && std::holds_alternative<std::shared_ptr<Texture>>(*v) ? std::get<std::shared_ptr<Texture>>(*v)
                                                                     : nullptr;
}

void ShaderProperties::Remove(std::string_view name) {
    auto it = values_.find(name);
    if (it != values_.end()) values_.erase(it);
}

}  // namespace engine
