#pragma once
// One generated model: its mesh, the material of each submesh (resource paths) and
// what the game must know to assemble it (anchor points, sizes), written beside the
// mesh as <Name>.json.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace Content {

struct Model {
    std::string category;  // folder under Models/: "Cars", "Wheels", ...
    std::string name;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<std::string> materials;
    nlohmann::json info = nlohmann::json::object();
    std::string description;

    std::string ResourcePath() const { return "Models/" + category + "/" + name; }
};

}  // namespace Content
