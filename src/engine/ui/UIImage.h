#pragma once
// An image on a canvas (registered as "Image"; the C++ name keeps clear of the
// renderer's read-back Image): a sprite drawn whole (Simple), nine-sliced by its
// border (Sliced) or partly (Filled: horizontally, vertically or around its centre
// for fillAmount of the way). Without a sprite it is a plain rectangle of its colour.
//
// fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0
// bottom, 1 right, 2 top, 3 left.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/NamedEnum.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
DG_ENUM_NAMES(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"},
              {ImageType::Filled, "Filled"})
enum class FillMethod { Horizontal, Vertical, Radial360 };
DG_ENUM_NAMES(FillMethod, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
              {FillMethod::Radial360, "Radial360"})

class UIImage : public Graphic, public ILayoutElement {
    DG_COMPONENT("Image")
public:
    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("sprite", sprite_);
        v("imageType", type_);
        v("preserveAspect", preserveAspect_);
        v("fillCenter", fillCenter_);
        v("fillMethod", fillMethod_);
        v("fillAmount", fillAmount_);
        v("fillClockwise", fillClockwise_);
        v("fillOrigin", fillOrigin_);
        v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier_);
    }

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    ImageType type() const { return type_; }
    void SetType(ImageType t);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool on);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float f);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o);

    // Sizes the rectangle to the sprite's own size.
    void SetNativeSize();

    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float preferredWidth() const override;
    float preferredHeight() const override;

protected:
    void PopulateMesh(UIMeshBuilder& builder, const Rect& rect) override;
    std::shared_ptr<Texture> MainTexture(int) const override { return sprite_ ? sprite_->texture : nullptr; }

private:
    Rect AspectRect(const Rect& r) const;
    void Sliced(UIMeshBuilder& b, const Rect& r) const;
    void Filled(UIMeshBuilder& b, const Rect& r) const;
    void Radial(UIMeshBuilder& b, const Rect& r, Vec4 uv) const;

    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    float pixelsPerUnitMultiplier_ = 1;
};

}  // namespace engine
