/*
 * Loads a sprite table from JSON and finds its sprites by name or position. Position lookups read
 * the entries directly, while name lookups go through a map built from them.
 */
#include "shell/texts/SpriteMap.h"

#include "engine/core/Log.h"

std::shared_ptr<SpriteMap> SpriteMap::LoadResource(const std::string& resourcePath) {
    const std::string file = engine::Resources::FindFile(resourcePath, {".json"});
    if (file.empty()) {
        engine::Log::Error("Sprite map \"" + resourcePath + "\" not found");
        return nullptr;
    }
    engine::Json doc;
    std::string error;
    if (!engine::Sprite::ReadJsonFile(file, doc, error)) {
        engine::Log::Error("Sprite map " + file + ": " + error);
        return nullptr;
    }
    // A sprite map is loaded outside a scene, so object references in it resolve to null.
    struct NoRefs : engine::LoadContext {
        engine::Handled* ResolveRef(const std::string&) override { return nullptr; }
    } ctx;
    ctx.file = file;
    auto map = std::make_shared<SpriteMap>();
    engine::LoadRecord(doc, *map, ctx);
    // One bad field rejects the whole map, after each error has been logged.
    if (!ctx.errors.empty()) {
        for (const std::string& e : ctx.errors) engine::Log::Error("Sprite map " + e);
        return nullptr;
    }
    return map;
}

void SpriteMap::Init() { Build(); }

void SpriteMap::Build() const {
    // Clearing first drops names that have since left the entries.
    map.clear();
    for (const SpriteEntry& e : entries) map[e.name] = e.sprite;
    mapBuilt = true;
}

std::shared_ptr<engine::Sprite> SpriteMap::GetSprite(std::string_view name) const {
    // Entries changed after the first name lookup are not seen by name until Init() runs again.
    if (!mapBuilt) Build();
    if (name.empty()) return nullptr;
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Sprite> SpriteMap::GetSprite(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= entries.size()) return nullptr;
    return entries[static_cast<size_t>(id)].sprite;
}
