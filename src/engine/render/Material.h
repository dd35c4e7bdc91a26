#pragma once
// A shader with its named values. Copying a material gives an independent copy with
// the same values (textures are shared, not duplicated): that is how one object gets
// its own material while the others keep the shared one.
//
// As an asset, a material is a ".mat" file of JSON:
//   {"shader": "Lit", "queue": 2000,
//    "properties": {"_Color": [1, 0, 0, 1], "_Metallic": 0.8, "_Texture": {"asset": "Textures/road"},
//                   "_Texture_ST": [1, 4, 0, 0], "_Tint": "#FFE0C0"}}
// Numbers are floats, arrays of 3 or 4 numbers and "#RRGGBB[AA]" strings are
// vectors (a missing fourth value is 1), {"asset": ...} names a texture.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/core/Resources.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

class Material : public Asset {
public:
    explicit Material(std::shared_ptr<Shader> shader = nullptr, std::string name = {});
    // Copies that keep their origin's values but change alone.
    static std::shared_ptr<Material> CopyOf(const Material& m) { return std::make_shared<Material>(m); }

    static std::shared_ptr<Material> LoadResource(const std::string& resourcePath);
    // Null, with the reason in error, for a malformed description or an unknown shader.
    static std::shared_ptr<Material> FromJson(const Json& j, std::string* error = nullptr);

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> s) { shader_ = std::move(s); }

    void SetFloat(std::string_view name, float v) { props_.SetFloat(name, v); }
    void SetVector(std::string_view name, Vec4 v) { props_.SetVector(name, v); }
    void SetColor(std::string_view name, Color c) { props_.SetColor(name, c); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        props_.SetTexture(name, std::move(t));
    }
    float GetFloat(std::string_view name, float fallback = 0) const {
        return props_.GetFloat(name, fallback);
    }
    Vec4 GetVector(std::string_view name, Vec4 fallback = {}) const {
        return props_.GetVector(name, fallback);
    }
    Color GetColor(std::string_view name, Color fallback = Color::Black()) const {
        return props_.GetColor(name, fallback);
    }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const { return props_.GetTexture(name); }
    bool HasProperty(std::string_view name) const { return props_.Has(name); }

    // The window of texture property `name`, stored in "<name>_ST".
    void SetTextureScale(std::string_view name, Vec2 scale);
    void SetTextureOffset(std::string_view name, Vec2 offset);
    Vec2 GetTextureScale(std::string_view name) const;
    Vec2 GetTextureOffset(std::string_view name) const;

    // The usual names.
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kTexture = "_Texture";
    Color GetMainColor() const { return GetColor(kColor, Color::White()); }
    void SetMainColor(Color c) { SetColor(kColor, c); }

    // -1 (the default) uses the shader's queue.
    int Queue() const;
    void SetQueue(int q) { queue_ = q; }

    const ShaderProperties& Properties() const { return props_; }
    ShaderProperties& Properties() { return props_; }

private:
    std::shared_ptr<Shader> shader_;
    std::string name_;
    ShaderProperties props_;
    int queue_ = -1;
};

}  // namespace engine
