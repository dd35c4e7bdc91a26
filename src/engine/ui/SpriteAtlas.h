#pragma once
// Many sprites cut from one texture. As an asset, "UI/Atlases/Icons" is Icons.png
// with Icons.json beside it:
//   {"pixelsPerUnit": 100,
//    "sprites": [{"name": "coin", "rect": [x, y, w, h], "border": [l, b, r, t], "pivot": [0.5, 0.5]}, ...]}
// (rects from the image's top-left corner, as in Sprite.h). Inline text sprites
// (<sprite index=N>) take the sprite at position N of the list.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

class SpriteAtlas : public Asset {
public:
    std::shared_ptr<Texture> texture;

    static std::shared_ptr<SpriteAtlas> LoadResource(const std::string& resourcePath);
    // From a texture and its description; null (and a log line naming `nameForLog`) on error.
    static std::shared_ptr<SpriteAtlas> FromJson(std::shared_ptr<Texture> texture, const Json& j,
                                                 const std::string& nameForLog);

    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return sprites_; }
    size_t Count() const { return sprites_.size(); }
    // Null for an unknown name or an index outside the list.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    std::shared_ptr<Sprite> GetSprite(int index) const;

private:
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
