#pragma once
// The shared materials of the generated models (Models/Materials/<Name>.mat). Most
// take their colours from the meshes' vertex colours and keep "_Color" white; the car
// paint is the one the garage tints.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace Content {

class ModelMaterials {
public:
    static constexpr const char* PAINT = "Models/Materials/CarPaint";
    static constexpr const char* TRIM = "Models/Materials/CarTrim";
    static constexpr const char* CHROME = "Models/Materials/Chrome";
    static constexpr const char* GLASS = "Models/Materials/CarGlass";
    static constexpr const char* LIGHTS = "Models/Materials/CarLights";
    static constexpr const char* RUBBER = "Models/Materials/Rubber";
    static constexpr const char* MATTE = "Models/Materials/Matte";
    static constexpr const char* GOLD = "Models/Materials/Gold";
    static constexpr const char* SHELL = "Models/Materials/TargetShell";
    static constexpr const char* GLOW = "Models/Materials/Glow";

    // Resource path -> the .mat file's JSON.
    static std::map<std::string, nlohmann::json> All();
};

}  // namespace Content
