#pragma once
// A texture drawn whole, or the window uvRect of it (a sprite sheet's cell, a
// downloaded picture). OwnMaterial() gives this image its own copy of its material,
// made on first use, so shader values set on it ("_Texture_ST", "_Hue", ...) change
// this image alone.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
    DG_COMPONENT("RawImage")
public:
    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("texture", texture_);
        v("uvRect", uvRect_);
    }

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t);
    Rect uvRect() const { return uvRect_; }
    void SetUVRect(Rect r);
    std::shared_ptr<Material> OwnMaterial();
    // Sizes the rectangle to the texture's pixel size.
    void SetNativeSize();

protected:
    void PopulateMesh(UIMeshBuilder& builder, const Rect& rect) override;
    std::shared_ptr<Texture> MainTexture(int) const override { return texture_; }

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
    const Material* own_ = nullptr;  // identity of the copy this image made
};

}  // namespace engine
