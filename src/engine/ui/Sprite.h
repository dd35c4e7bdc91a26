#pragma once
// A sprite: a rectangle of a texture with a border for nine-slicing and a pivot.
//
// As an asset, "UI/Sprites/Button" is the image Button.png, with an optional
// Button.json beside it:
//   {"border": [left, bottom, right, top], "pivot": [0.5, 0.5],
//    "rect": [x, y, width, height], "pixelsPerUnit": 100}
// rect and border are in image pixels, rect measured from the image's top-left
// corner as an image editor shows it (the whole image when absent). "Path#name"
// names the sprite `name` of the sprite atlas at Path (SpriteAtlas.h).
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "engine/core/Rect.h"

namespace engine {

class Sprite : public Asset {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;    // texture pixels, origin bottom-left as textures keep them
    Vec4 border;  // pixels: x left, y bottom, z right, w top
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    static std::shared_ptr<Sprite> LoadResource(const std::string& resourcePath);
    // The whole texture when rect is empty. Null for a null texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {}, Vec4 border = {},
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    // Reads rect, border, pivot and pixelsPerUnit from a description (see above) for
    // a texture of this size; false with the reason in error on a bad value.
    bool ReadDescription(const Json& j, int textureWidth, int textureHeight, std::string* error);

    // Reads a JSON object from a file; false with the reason in error.
    static bool ReadJsonFile(const std::string& file, Json& out, std::string& error);

    // Texture coordinates of the rectangle: (u0, v0, u1, v1).
    Vec4 OuterUV() const;
    // Of the rectangle less the border.
    Vec4 InnerUV() const;
    // The size on a canvas at its native size (canvas units).
    Vec2 NativeSize() const;
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace engine
