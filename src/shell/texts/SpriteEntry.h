#pragma once
// One named sprite of a sprite map.
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

struct SpriteEntry {
    std::string name;
    std::shared_ptr<engine::Sprite> sprite;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("sprite", sprite);
    }
};
