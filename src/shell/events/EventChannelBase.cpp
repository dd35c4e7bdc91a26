/*
 * Checks that a channel file names the expected type and holds nothing else, before LoadResource
 * makes an empty channel for it; the first check that fails logs one line and ends the read.
 */
#include "shell/events/EventChannelBase.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "shell/orvane/Logger.h"

namespace {
constexpr std::string_view TAG = "[EventChannel]";
}

bool EventChannelBase::ReadDefinition(const std::string& resourcePath, std::string_view typeName) {
    std::string file = engine::Resources::FindFile(resourcePath, {".json"});
    if (file.empty()) {
        Orvane::Logger::Error("no " + std::string(typeName) + " at \"" + resourcePath + "\"", TAG);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened leaves the text empty, which the parser rejects below.
    text << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const std::exception& e) {
        Orvane::Logger::Error(file + ": " + e.what(), TAG);
        return false;
    }
    // Settled here because the get below would throw on a non-string, outside the try block.
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
        Orvane::Logger::Error(file + ": expected {\"type\": \"" + std::string(typeName) + "\"}", TAG);
        return false;
    }
    const std::string type = doc["type"].get<std::string>();
    if (type != typeName) {
        Orvane::Logger::Error(file + ": a " + type + " is not a " + std::string(typeName), TAG);
        return false;
    }
    // A single extra key, even beside the right type, fails the whole file.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "type") {
            Orvane::Logger::Error(file + ": unknown key \"" + it.key() + "\"", TAG);
            return false;
        }
    }
    return true;
}
