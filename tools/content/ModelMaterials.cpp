/*
 * Supplies the fixed table of materials the generated models share, keyed by resource path, which
 * the model writer turns into one .mat file per entry.
 */
#include "content/ModelMaterials.h"

namespace Content {

std::map<std::string, nlohmann::json> ModelMaterials::All() {
    using nlohmann::json;
    // Colours are lists of four numbers, which nlohmann::json keeps as an array; a braced list of
    // string-keyed pairs, as below, becomes an object instead.
    auto lit = [](json color, double metallic, double roughness) {
        return json{{"shader", "Lit"},
                    {"properties", {{"_Color", color}, {"_Metallic", metallic}, {"_Roughness", roughness}}}};
    };
    const json white = {1, 1, 1, 1};
    return {
        // The standard finish; the garage sets "_Color", "_Metallic" and "_Roughness".
        {PAINT, lit({0.86, 0.1, 0.12, 1}, 0.8, 0.5)},
        {TRIM, lit(white, 0.15, 0.6)},
        {CHROME, lit(white, 0.9, 0.2)},
        {GLASS, lit(white, 0.6, 0.06)},
        {LIGHTS, json{{"shader", "Unlit"}, {"properties", {{"_Color", white}}}}},
        {RUBBER, lit(white, 0.0, 0.92)},
        {MATTE, lit(white, 0.0, 0.75)},
        {GOLD, lit(white, 0.5, 0.35)},
        {SHELL, lit(white, 0.25, 0.35)},
        {GLOW, json{{"shader", "Unlit"}, {"properties", {{"_Color", white}}}}},
    };
}

}  // namespace Content
