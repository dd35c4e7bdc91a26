/*
 * Parses a template's JSON when it is loaded but builds its object tree only when Prepared is
 * first called. The result of that one attempt, a tree or a list of errors, is kept and returned
 * by every later call.
 */
#include "engine/core/Template.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectBuilder.h"

namespace engine {

Template::Template() = default;
Template::~Template() = default;

const Object* Template::Prepared(std::vector<std::string>* errors) const {
    if (!tried_) {
        // Set before building, so a failed or throwing attempt is not repeated. Changes to root
        // after this have no effect on the prepared tree.
        tried_ = true;
        try {
            ObjectBuilder b(resourcePath);
            auto tree = b.Create(root);
            if (tree && !b.Failed()) b.LoadFields();
            if (tree && !b.Failed())
                prepared_ = std::move(tree);
            else
                errors_ = b.Errors();
        } catch (const std::exception& e) {
            prepared_.reset();
            errors_ = {resourcePath + ": " + e.what()};
        }
    }
    // errors is written only on failure. The returned tree still belongs to the template and must
    // not outlive it.
    if (!prepared_ && errors) *errors = errors_;
    return prepared_.get();
}

std::shared_ptr<Template> Template::FromText(const std::string& text, const std::string& fileName) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        Log::Error("[Template] " + fileName + ": " + e.what());
        return nullptr;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() ||
        doc["objects"].size() != 1) {
        Log::Error("[Template] " + fileName + ": expected {\"objects\": [ one root object ]}");
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->root = doc["objects"][0];
    t->resourcePath = fileName;
    return t;
}

std::shared_ptr<Template> Template::LoadResource(const std::string& path) {
    std::string f = Resources::FindFile(path, {".json"});
    // A file that is not found gives null with no log line from here, unlike text that fails to
    // parse.
    if (f.empty()) return nullptr;
    std::ifstream in(f, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return FromText(ss.str(), f);
}

}  // namespace engine
