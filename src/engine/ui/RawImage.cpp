/*
 * Draws one quad with the texture window uvRect_. The texture and window setters mark the vertices
 * dirty only when the value really changes.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

DG_REGISTER_COMPONENT(RawImage)

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    SetVerticesDirty();
}

void RawImage::SetUVRect(Rect r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    SetVerticesDirty();
}

std::shared_ptr<Material> RawImage::OwnMaterial() {
    // own_ is only compared, never dereferenced. Once another material has been set, the test
    // fails and a new copy is made from that one.
    if (material() && material().get() == own_) return material();
    auto copy = Material::CopyOf(material() ? *material() : *DefaultMaterial());
    copy->SetName(copy->Name() + " (copy)");
    own_ = copy.get();
    SetMaterial(copy);
    return copy;
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !texture_) return;
    // Bringing the anchors together makes sizeDelta the full size. A 256 x 256 texture with a
    // window 0.25 wide and 0.5 high gives 64 x 128.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({static_cast<float>(texture_->Width()) * uvRect_.width,
                      static_cast<float>(texture_->Height()) * uvRect_.height});
}

void RawImage::PopulateMesh(UIMeshBuilder& b, const Rect& r) {
    b.AddQuad(0, r.min(), r.max(), uvRect_.min(), uvRect_.max(), color());
}

}  // namespace engine
