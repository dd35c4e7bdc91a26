/*
 * Loads one image and its JSON list as a set of sprites that share the texture. LoadResource finds
 * and reads both files, FromJson checks the list and builds the sprites, and GetSprite looks them
 * up by name or position.
 */
#include "engine/ui/SpriteAtlas.h"

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::shared_ptr<Texture> texture, const Json& j,
                                                   const std::string& name) {
    auto fail = [&](const std::string& why) {
        Log::Error("SpriteAtlas '" + name + "': " + why);
        return nullptr;
    };
    if (!texture) return fail("no texture");
    if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_array())
        return fail("expected {\"sprites\": [...]}");
    float ppu = 100;
    if (j.contains("pixelsPerUnit")) {
        if (!j["pixelsPerUnit"].is_number() || j["pixelsPerUnit"].get<float>() <= 0)
            return fail("\"pixelsPerUnit\" must be a positive number");
        ppu = j["pixelsPerUnit"].get<float>();
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->texture = texture;
    for (size_t i = 0; i < j["sprites"].size(); i++) {
        const Json& e = j["sprites"][i];
        // One bad entry rejects the atlas, so in a loaded atlas a sprite's index is its position
        // in the list.
        if (!e.is_object()) return fail("sprite " + std::to_string(i) + " is not an object");
        // Carries the atlas's pixelsPerUnit in as the default; ReadDescription replaces it only if
        // the entry has its own.
        auto s = Sprite::Create(texture, {}, {}, {0.5f, 0.5f}, ppu);
        std::string error;
        if (!s->ReadDescription(e, texture->Width(), texture->Height(), &error))
            return fail("sprite " + std::to_string(i) + ": " + error);
        // The name is optional; a sprite without one can still be fetched by index.
        if (e.contains("name") && e["name"].is_string()) s->name = e["name"].get<std::string>();
        atlas->sprites_.push_back(std::move(s));
    }
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadResource(const std::string& path) {
    auto texture = Resources::Load<Texture>(path);
    if (!texture) return nullptr;
    texture->SetWrap(WrapMode::Clamp);
    std::string meta = Resources::FindFile(path, {".json"});
    if (meta.empty()) {
        Log::Error("SpriteAtlas '" + path + "': no " + path + ".json beside the image");
        return nullptr;
    }
    Json j;
    std::string error;
    if (!Sprite::ReadJsonFile(meta, j, error)) {
        Log::Error("SpriteAtlas '" + path + "': " + error);
        return nullptr;
    }
    auto atlas = FromJson(texture, j, path);
    if (atlas)
        for (auto& s : atlas->sprites_) s->resourcePath = path + "#" + s->name;
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    // When names repeat, the first in the list wins.
    for (auto& s : sprites_)
        if (s->name == name) return s;
    return nullptr;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(int index) const {
    // The negative test comes first, since the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= sprites_.size()) return nullptr;
    return sprites_[static_cast<size_t>(index)];
}

}  // namespace engine
