/*
 * Builds materials from JSON and keeps the scale and offset of each texture packed in one vector
 * property. LoadResource finds and parses a file, hands the JSON to FromJson and logs the reason
 * if that refuses it. FromJson stops at the first problem and returns null, so a half-filled
 * material never reaches the caller. The queue is settled late, on each call of Queue, from the
 * material's own value or else its shader's.
 */
#include "engine/render/Material.h"

#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::string StName(std::string_view name) { return std::string(name) + "_ST"; }
// Scale 1 and offset 0, in the order scale x, scale y, offset x, offset y: what a texture has
// until a window is set.
constexpr Vec4 kNoWindow{1, 1, 0, 0};
}  // namespace

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {}

// Reads the stored vector first so that the offset half survives. On a material with no window,
// scale (1, 4) stores (1, 4, 0, 0), and a later offset (0.5, 0) makes it (1, 4, 0.5, 0).
void Material::SetTextureScale(std::string_view name, Vec2 scale) {
    std::string st = StName(name);
    Vec4 w = props_.GetVector(st, kNoWindow);
    props_.SetVector(st, {scale.x, scale.y, w.z, w.w});
}

void Material::SetTextureOffset(std::string_view name, Vec2 offset) {
    std::string st = StName(name);
    Vec4 w = props_.GetVector(st, kNoWindow);
    props_.SetVector(st, {w.x, w.y, offset.x, offset.y});
}

Vec2 Material::GetTextureScale(std::string_view name) const {
    Vec4 w = props_.GetVector(StName(name), kNoWindow);
    return {w.x, w.y};
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
    Vec4 w = props_.GetVector(StName(name), kNoWindow);
    return {w.z, w.w};
}

std::shared_ptr<Material> Material::FromJson(const Json& j, std::string* errorOut) {
    auto fail = [&](std::string why) -> std::shared_ptr<Material> {
        if (errorOut) *errorOut = std::move(why);
        return nullptr;
    };
    if (!j.is_object()) return fail("a material is a JSON object");
    // Unknown keys are refused, so a misspelt "queue" is reported instead of being silently
    // ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "shader" && it.key() != "queue" && it.key() != "properties")
            return fail("unknown key \"" + it.key() + "\"");
    auto sh = j.find("shader");
    if (sh == j.end() || !sh->is_string()) return fail("\"shader\" must name a shader");
    auto shader = Shader::Find(sh->get<std::string>());
    if (!shader) return fail("unknown shader \"" + sh->get<std::string>() + "\"");
    auto m = std::make_shared<Material>(shader);
    if (auto q = j.find("queue"); q != j.end()) {
        if (!q->is_number_integer()) return fail("\"queue\" must be a whole number");
        m->SetQueue(q->get<int>());
    }
    auto props = j.find("properties");
    if (props == j.end()) return m;
    if (!props->is_object()) return fail("\"properties\" must be an object");
    for (auto it = props->begin(); it != props->end(); ++it) {
        const std::string& name = it.key();
        const Json& v = it.value();
        if (v.is_number()) {
            m->SetFloat(name, v.get<float>());
        } else if (v.is_string()) {
            Color c;
            if (!Color::TryParseHtml(v.get<std::string>().c_str(), c))
                return fail("property \"" + name + "\": expected \"#RRGGBB[AA]\"");
            m->SetColor(name, c);
        } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            // The fourth value starts at 1, so [1, 0, 0] is stored as (1, 0, 0, 1).
            float f[4] = {0, 0, 0, 1};
            for (size_t i = 0; i < v.size(); i++) {
                if (!v[i].is_number()) return fail("property \"" + name + "\": expected numbers");
                f[i] = v[i].get<float>();
            }
            m->SetVector(name, {f[0], f[1], f[2], f[3]});
        } else if (v.is_object() && v.size() == 1 && v.contains("asset") && v["asset"].is_string()) {
            // A texture that fails to load fails the whole material, unlike a property that is
            // simply absent.
            auto tex = Resources::Load<Texture>(v["asset"].get<std::string>());
            if (!tex)
                return fail("property \"" + name + "\": texture \"" + v["asset"].get<std::string>() +
                            "\" could not be loaded");
            m->SetTexture(name, tex);
        } else {
            return fail("property \"" + name + "\": expected a number, a vector, a colour or a texture");
        }
    }
    return m;
}

std::shared_ptr<Material> Material::LoadResource(const std::string& resourcePath) {
    std::string file = Resources::FindFile(resourcePath, {".mat"});
    if (file.empty()) {
        Log::Error("Material: no file for \"" + resourcePath + "\"");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("Material: " + file + " is not valid JSON");
        return nullptr;
    }
    std::string error;
    auto m = FromJson(j, &error);
    if (!m) {
        Log::Error("Material: " + file + ": " + error);
        return nullptr;
    }
    // FromJson leaves the name empty; a loaded material is named by its resource path, not by the
    // file found for it.
    m->SetName(resourcePath);
    return m;
}

// Any negative value counts as unset, and 0 is a real queue. Without a shader to ask, the geometry
// queue is used.
int Material::Queue() const {
    if (queue_ >= 0) return queue_;
    return shader_ ? shader_->Queue() : RenderQueue::Geometry;
}

}  // namespace engine
