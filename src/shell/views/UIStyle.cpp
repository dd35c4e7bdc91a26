/*
 * Reads a JSON style sheet and answers lookups by name. LoadResource finds and reads the file,
 * then hands its text to FromJson, which returns a sheet only if no error was collected. FindColor
 * and FindSize stay silent on an absent name, while GetColor, GetSize and GetFont report it
 * through ReportMissing and return a fallback.
 */
#include "shell/views/UIStyle.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace {

constexpr const char* TAG = "[UIStyle] ";

// Resolves every reference to null: a sheet holds only colours, strings and numbers, so loading
// one has nothing to link.
struct NoRefs : engine::LoadContext {
    engine::Handled* ResolveRef(const std::string&) override { return nullptr; }
};

}  // namespace

std::shared_ptr<UIStyle> UIStyle::LoadResource(const std::string& path) {
    const std::string file = engine::Resources::FindFile(path, {".json"});
    if (file.empty()) {
        engine::Log::Error(std::string(TAG) + "no style sheet at \"" + path + "\"");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // An empty file passes this test, because copying no characters marks text as failed and not
    // in; FromJson then rejects the empty string.
    if (!in) {
        engine::Log::Error(std::string(TAG) + "cannot read " + file);
        return nullptr;
    }
    return FromJson(text.str(), file);
}

std::shared_ptr<UIStyle> UIStyle::FromJson(const std::string& text, const std::string& fileName) {
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value. Valid JSON that is no object, such as [1], is refused as well.
    engine::Json doc = engine::Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error(std::string(TAG) + fileName + ": expected a JSON object");
        return nullptr;
    }
    NoRefs ctx;
    ctx.file = fileName;
    auto style = std::make_shared<UIStyle>();
    engine::LoadRecord(doc, *style, ctx);
    // One bad entry rejects the whole sheet, but only after all collected errors are logged.
    if (!ctx.errors.empty()) {
        for (const auto& e : ctx.errors) engine::Log::Error(std::string(TAG) + e);
        return nullptr;
    }
    return style;
}

std::shared_ptr<const UIStyle> UIStyle::Get() {
    if (auto s = engine::Resources::Load<UIStyle>(PATH)) return s;
    // Shared by all failed calls, so its reported_ set persists and a missing name is not logged
    // again on each call.
    static const auto empty = std::make_shared<const UIStyle>();
    return empty;
}

std::optional<engine::Color> UIStyle::FindColor(const std::string& name) const {
    auto it = colors.find(name);
    if (it == colors.end()) return std::nullopt;
    return it->second;
}

std::optional<float> UIStyle::FindSize(const std::string& name) const {
    auto it = sizes.find(name);
    if (it == sizes.end()) return std::nullopt;
    return it->second;
}

engine::Color UIStyle::GetColor(const std::string& name) const {
    if (auto c = FindColor(name)) return *c;
    ReportMissing("colour", name);
    return MISSING_COLOR;
}

float UIStyle::GetSize(const std::string& name) const {
    if (auto s = FindSize(name)) return *s;
    ReportMissing("size", name);
    return 0;
}

std::shared_ptr<engine::FontAsset> UIStyle::GetFont(const std::string& name) const {
    auto it = fonts.find(name);
    if (it == fonts.end()) {
        ReportMissing("font", name);
        return nullptr;
    }
    return engine::Resources::Load<engine::FontAsset>(it->second);
}

void UIStyle::ReportMissing(const char* kind, const std::string& name) const {
    // The kind is part of the key, so "size:title" and "font:title" are reported separately;
    // insert yields false for a key already there.
    if (!reported_.insert(std::string(kind) + ":" + name).second) return;
    engine::Log::Error(std::string(TAG) + "no " + kind + " \"" + name + "\" in the style sheet");
}
