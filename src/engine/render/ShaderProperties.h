#pragma once
// Named shader values: floats, four-vectors (colours are four-vectors too) and
// textures. A material holds one set; the renderer holds the global set. When a
// shader reads a uniform, the material's value wins, then the global one, then the
// default written in the shader file.
//
// A texture property "X" has its window (scale xy, offset zw) in the vector "X_ST".
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class ShaderProperties {
public:
    using Value = std::variant<float, Vec4, std::shared_ptr<Texture>>;

    void SetFloat(std::string_view name, float v) { Set(name, v); }
    void SetVector(std::string_view name, Vec4 v) { Set(name, v); }
    void SetColor(std::string_view name, Color c) { Set(name, Vec4{c.r, c.g, c.b, c.a}); }
    // A null texture removes the property, so the next source in line answers.
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t);

    // The value, or fallback when it is absent or of another kind.
    float GetFloat(std::string_view name, float fallback = 0) const;
    Vec4 GetVector(std::string_view name, Vec4 fallback = {}) const;
    Color GetColor(std::string_view name, Color fallback = Color::Black()) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;

    bool Has(std::string_view name) const { return values_.find(name) != values_.end(); }
    const Value* Find(std::string_view name) const;
    void Remove(std::string_view name);
    void Clear() { values_.clear(); }
    size_t Count() const { return values_.size(); }
    const std::map<std::string, Value, std::less<>>& All() const { return values_; }

private:
    void Set(std::string_view name, Value v);
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
