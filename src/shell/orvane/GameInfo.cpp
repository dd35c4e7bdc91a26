/*
 * Turns a JSON resource into a GameInfo in two stages. LoadResource finds and reads the file, then
 * FromText parses the text, checks its type and lets GameInfo::Fields pull the values through a
 * LoadVisitor. Field errors gather in the load context, and a single one discards the whole
 * object.
 */
#include "shell/orvane/GameInfo.h"

#include "engine/core/Fields.h"
#include "engine/store/AtomicFile.h"
#include "shell/orvane/Logger.h"

namespace Orvane {

namespace {

constexpr std::string_view TAG = "[GameInfo]";

// GameInfo has only text fields, so a reference lookup can simply answer null.
class NoRefs : public engine::LoadContext {
public:
    engine::Handled* ResolveRef(const std::string&) override { return nullptr; }
};

}  // namespace

std::shared_ptr<GameInfo> GameInfo::LoadResource(const std::string& resourcePath) {
    std::string file = engine::Resources::FindFile(resourcePath, {".json"});
    if (file.empty()) {
        Logger::Error("no GameInfo at \"" + resourcePath + "\"", TAG);
        return nullptr;
    }
    std::string why;
    auto text = engine::AtomicFile::ReadText(file, 1 << 20, &why);
    if (!text) {
        Logger::Error(file + ": " + why, TAG);
        return nullptr;
    }
    return FromText(*text, file);
}

std::shared_ptr<GameInfo> GameInfo::FromText(const std::string& text, const std::string& fileName) {
    std::optional<engine::Json> doc;
    try {
        doc = engine::Json::parse(text);
    } catch (const std::exception& e) {
        Logger::Error(fileName + ": " + e.what(), TAG);
        return nullptr;
    }
    // is_object and contains come first, so the lookup with [] is reached only for an object that
    // has the key.
    if (!doc->is_object() || !doc->contains("type") || (*doc)["type"] != "GameInfo") {
        Logger::Error(fileName + ": expected {\"type\": \"GameInfo\", ...}", TAG);
        return nullptr;
    }
    auto info = std::make_shared<GameInfo>();
    NoRefs ctx;
    ctx.file = fileName;
    engine::LoadVisitor v{*doc, ctx, {}};
    info->Fields(v);
    // Must follow Fields, which tells the visitor the known names. "type" is passed here because
    // Fields does not name it.
    v.CheckUnknown({"type"});
    if (!ctx.errors.empty()) {
        for (const std::string& e : ctx.errors) Logger::Error(e, TAG);
        return nullptr;
    }
    return info;
}

}  // namespace Orvane
