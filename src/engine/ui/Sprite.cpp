/*
 * Builds sprites from a texture and an optional JSON description, and works out their texture
 * coordinates and size. LoadResource either hands a path with '#' to the atlas or loads the image,
 * calls Create for the defaults and lets ReadDescription overwrite them. ReadDescription turns the
 * image's top-down rows into the texture's bottom-up ones, so the coordinate methods need only
 * divide by the texture size.
 */
#include "engine/ui/Sprite.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

namespace {
bool ReadNumbers(const Json& j, const char* key, float* out, int n, std::string* error) {
    auto it = j.find(key);
    // A missing key counts as success and leaves the caller's defaults in out. On a failure some
    // numbers may already be written, so callers pass temporaries.
    if (it == j.end()) return true;
    if (!it->is_array() || static_cast<int>(it->size()) != n) {
        if (error)
            *error = std::string("\"") + key + "\" must be an array of " + std::to_string(n) + " numbers";
        return false;
    }
    for (int i = 0; i < n; i++) {
        const Json& v = (*it)[static_cast<size_t>(i)];
        if (!v.is_number()) {
            if (error) *error = std::string("\"") + key + "\" must hold numbers";
            return false;
        }
        out[i] = v.get<float>();
    }
    return true;
}

}  // namespace

bool Sprite::ReadJsonFile(const std::string& file, Json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The parser throws on malformed text; the exception becomes an error string here so that
    // callers deal only with true or false.
    try {
        out = Json::parse(ss.str());
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return false;
    }
    if (!out.is_object()) {
        error = file + ": expected an object";
        return false;
    }
    return true;
}
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec4 border, Vec2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    // The size is read through s->texture because the parameter has just been moved from.
    s->rect = rect.width > 0 && rect.height > 0 ? rect
                                                : Rect{0, 0, static_cast<float>(s->texture->Width()),
                                                       static_cast<float>(s->texture->Height())};
    s->border = border;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
}

bool Sprite::ReadDescription(const Json& j, int tw, int th, std::string* error) {
    // The defaults are the whole image, no border and a centred pivot, so keys left out reset
    // those fields. pixelsPerUnit differs: without its key the sprite keeps the value it had.
    float r[4] = {0, 0, static_cast<float>(tw), static_cast<float>(th)};
    float b[4] = {0, 0, 0, 0};
    float p[2] = {0.5f, 0.5f};
    if (!ReadNumbers(j, "rect", r, 4, error) || !ReadNumbers(j, "border", b, 4, error) ||
        !ReadNumbers(j, "pivot", p, 2, error))
        return false;
    if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
        if (!it->is_number() || it->get<float>() <= 0) {
            if (error) *error = "\"pixelsPerUnit\" must be a positive number";
            return false;
        }
        pixelsPerUnit = it->get<float>();
    }
    if (r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0 || r[0] + r[2] > static_cast<float>(tw) ||
        r[1] + r[3] > static_cast<float>(th)) {
        if (error)
            *error =
                "\"rect\" must lie inside the " + std::to_string(tw) + " x " + std::to_string(th) + " image";
        return false;
    }
    // Opposite borders may meet but not overlap: a sprite 16 wide takes 8 and 8, while 10 and 8 is
    // refused.
    if (b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 || b[0] + b[2] > r[2] || b[1] + b[3] > r[3]) {
        if (error) *error = "\"border\" must be non-negative and fit inside the sprite";
        return false;
    }
    // Image rows run top down; texture rows bottom up.
    rect = {r[0], static_cast<float>(th) - r[1] - r[3], r[2], r[3]};
    border = {b[0], b[1], b[2], b[3]};
    pivot = {p[0], p[1]};
    return true;
}

std::shared_ptr<Sprite> Sprite::LoadResource(const std::string& path) {
    // Split at the first '#': the atlas path comes before it and the sprite's name is all that
    // follows.
    if (auto hash = path.find('#'); hash != std::string::npos) {
        auto atlas = Resources::Load<SpriteAtlas>(path.substr(0, hash));
        if (!atlas) return nullptr;
        auto s = atlas->GetSprite(path.substr(hash + 1));
        if (!s) Log::Error("Sprite '" + path + "': the atlas has no such sprite");
        return s;
    }
    auto texture = Resources::Load<Texture>(path);
    if (!texture) return nullptr;
    // Clamping keeps filtering at the image's edge from mixing in pixels of the opposite edge.
    texture->SetWrap(WrapMode::Clamp);
    auto s = Create(texture);
    std::string meta = Resources::FindFile(path, {".json"});
    if (!meta.empty()) {
        Json j;
        std::string error;
        // A broken description fails the whole load instead of giving a sprite with default
        // values.
        if (!ReadJsonFile(meta, j, error) ||
            !s->ReadDescription(j, texture->Width(), texture->Height(), &error)) {
            Log::Error("Sprite '" + path + "': " + error);
            return nullptr;
        }
    }
    s->name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    return s;
}

Vec4 Sprite::OuterUV() const {
    // Without a usable texture size the full range is returned, which also avoids dividing by
    // zero.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    return {rect.x / w, rect.y / h, rect.xMax() / w, rect.yMax() / h};
}

Vec4 Sprite::InnerUV() const {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    // The borders move each edge inward: in a texture 100 wide, a rect from 20 to 60 with 5 at the
    // left and 10 at the right gives u from 0.25 to 0.5.
    return {(rect.x + border.x) / w, (rect.y + border.y) / h, (rect.xMax() - border.z) / w,
            (rect.yMax() - border.w) / h};
}

Vec2 Sprite::NativeSize() const {
    // One canvas unit is one pixel at 100 pixels per unit; at 200, a sprite 64 wide measures 32
    // units.
    float k = 100.0f / pixelsPerUnit;
    return {rect.width * k, rect.height * k};
}

}  // namespace engine
