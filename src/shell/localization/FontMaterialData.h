#pragma once
// A font material of a language, found by name (outline, shadow, ...).
#include <memory>
#include <string>

#include "engine/render/Material.h"

struct FontMaterialData {
    std::string name;
    std::shared_ptr<engine::Material> material;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("material", material);
    }
};
