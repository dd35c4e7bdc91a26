#pragma once
// Reads a data asset whose fields are listed by a field visitor from its JSON file under
// assets/Resources. Unknown keys and wrong types are errors, as in templates.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

class DataAssetFile {
public:
    // The document at the resource path, or nothing (logged with tag).
    static std::optional<engine::Json> Read(const std::string& path, const std::string& tag);

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path, const std::string& tag) {
        auto doc = Read(path, tag);
        if (!doc) return nullptr;
        struct NoRefs : engine::LoadContext {
            engine::Handled* ResolveRef(const std::string&) override { return nullptr; }
        } ctx;
        ctx.file = path;
        auto asset = std::make_shared<T>();
        engine::LoadRecord(*doc, *asset, ctx);
        if (!ctx.errors.empty()) {
            for (const auto& e : ctx.errors) engine::Log::Error(tag + " " + e);
            return nullptr;
        }
        return asset;
    }
};
