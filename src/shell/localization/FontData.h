#pragma once
// The font of a language and its named materials.
#include <memory>
#include <vector>

#include "engine/ui/FontAsset.h"
#include "shell/localization/FontMaterialData.h"

struct FontData {
    std::shared_ptr<engine::FontAsset> asset;
    std::vector<FontMaterialData> materials;

    template <class V>
    void Fields(V& v) {
        v("asset", asset);
        v("materials", materials);
    }
};
