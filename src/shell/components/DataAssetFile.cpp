/*
 * Finds a resource's JSON file, reads it and parses it, logging with the caller's tag and
 * returning nothing at the first step that fails.
 */
#include "shell/components/DataAssetFile.h"

#include "engine/store/AtomicFile.h"

std::optional<engine::Json> DataAssetFile::Read(const std::string& path, const std::string& tag) {
    const std::string file = engine::Resources::FindFile(path, {".json"});
    if (file.empty()) {
        engine::Log::Error(tag + " no asset at \"" + path + "\"");
        return std::nullopt;
    }
    std::string error;
    auto text = engine::AtomicFile::ReadText(file, 1u << 20, &error);
    if (!text) {
        engine::Log::Error(tag + " cannot read " + file + ": " + error);
        return std::nullopt;
    }
    // Exceptions are off, so malformed text comes back as a discarded value and is logged below.
    engine::Json doc = engine::Json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error(tag + " " + file + ": expected a JSON object");
        return std::nullopt;
    }
    return doc;
}
