/*
 * Loads a language asset from its JSON file, and gives back nothing at all if even one field is
 * wrong.
 */
#include "shell/localization/LanguageData.h"

#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"

std::shared_ptr<LanguageData> LanguageData::LoadResource(const std::string& resourcePath) {
    const std::string file = engine::Resources::FindFile(resourcePath, {".json"});
    if (file.empty()) {
        engine::Log::Error("[Localization] no language asset \"" + resourcePath + "\"");
        return nullptr;
    }
    engine::Json doc;
    std::string error;
    if (!engine::Sprite::ReadJsonFile(file, doc, error)) {
        engine::Log::Error("[Localization] " + file + ": " + error);
        return nullptr;
    }
    // References to objects resolve to null, as a language file is loaded on its own, outside any
    // scene.
    struct NoRefs : engine::LoadContext {
        engine::Handled* ResolveRef(const std::string&) override { return nullptr; }
    } ctx;
    ctx.file = file;
    auto data = std::make_shared<LanguageData>();
    engine::LoadRecord(doc, *data, ctx);
    if (!ctx.errors.empty()) {
        // Logs every collected error, so a file with several wrong fields can be mended in one go.
        for (const std::string& e : ctx.errors) engine::Log::Error("[Localization] " + e);
        return nullptr;
    }
    return data;
}
