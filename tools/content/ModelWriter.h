#pragma once
// Writes generated models under a resources folder: Models/<Category>/<Name>.mesh (the
// engine's mesh JSON), Models/<Category>/<Name>.json (its materials and anchors) and
// the shared materials' .mat files.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/Model.h"

namespace Content {

class ModelWriter {
public:
    // False, with the reason, when a file cannot be written.
    static bool Write(const std::string& resourcesDir, const std::vector<Model>& models,
                      const std::map<std::string, nlohmann::json>& materials, std::string* error = nullptr);
    // The info file of a model: "mesh", "materials", "description" and the model's own keys.
    static nlohmann::json InfoJson(const Model& model);
    // The mesh JSON with numbers rounded to 1/10000 (the engine reads floats; the extra
    // digits of a float printed as a double are noise).
    static nlohmann::json MeshJson(const engine::Mesh& mesh);
};

}  // namespace Content
