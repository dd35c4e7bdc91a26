#pragma once
// A template: an object tree kept as data (a JSON file under assets/Resources),
// instantiated at run time. The file holds {"objects": [ one root object ]}.
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Resources.h"

namespace engine {

class Template : public Asset {
public:
    Json root;  // the root object's description
    static std::shared_ptr<Template> LoadResource(const std::string& path);
    // Parses text; null (with a log line naming the file) when it is not a template.
    static std::shared_ptr<Template> FromText(const std::string& text, const std::string& fileName);
};

}  // namespace engine
