#pragma once
// The base of everything an interface draws (images, raw images, texts): a colour,
// whether it takes pointers (raycastTarget) and an optional material; the UI
// shader's material when none is set.
//
// A graphic builds its mesh in its rectangle's space and rebuilds it only when
// marked dirty (every setter that changes the shape does so) or when its
// rectangle's size changed. Drawing goes through a per-graphic copy of its
// material that carries what changes every frame without a rebuild: the texture,
// the clip rectangle of the masks above it, the canvas-group alpha and the tint a
// control puts on it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/core/Rect.h"
#include "engine/ui/UIMeshBuilder.h"

namespace engine {

class Renderer;
class RectTransform;

class Graphic : public Component {
public:
    bool raycastTarget = true;

    template <class V>
    void Fields(V& v) {
        v("color", color_);
        v("raycastTarget", raycastTarget);
        v("material", material_);
    }

    void Awake() override;
    void OnEnable() override { SetVerticesDirty(); }

    Color color() const { return color_; }
    void SetColor(Color c);
    // The material set on this graphic (null: the default for its kind).
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m);
    // Multiplies the colour when drawn, leaving `color` alone.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    RectTransform* rectTransform() const;
    void SetVerticesDirty() { dirty_ = true; }

    // Raycasts: whether a point in the graphic's own space hits it.
    virtual bool HitTest(Vec2 localPoint) const;

    // The interface system's draw: rebuilds the mesh when needed and submits one
    // draw per non-empty submesh. clip is in world (screen) units; alpha is the
    // canvas groups' product; order counts the canvas draws so far.
    void Submit(Renderer& renderer, const Rect& clip, float alpha, int layer, int& order);
    // The mesh as last built (tests look at it).
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    // Rebuilds now when needed.
    void Rebuild();

    // The UI shader, one shared material.
    static std::shared_ptr<Material> DefaultMaterial();
    // A clip rectangle that clips nothing.
    static Rect NoClip() { return {-1e30f, -1e30f, 2e30f, 2e30f}; }

protected:
    virtual void PopulateMesh(UIMeshBuilder& builder, const Rect& rect) = 0;
    virtual int SubmeshCount() const { return 1; }
    // What submesh i is drawn with: its material and the texture put into _Texture
    // (none leaves the material's own).
    virtual std::shared_ptr<Material> BaseMaterial(int submesh) const;
    virtual std::shared_ptr<Texture> MainTexture(int submesh) const { return nullptr; }
    // Extra reasons to rebuild (a text's font atlas grew).
    virtual bool NeedsRebuild() const { return false; }
    // Extra clipping of the graphic's own (a text that masks its overflow).
    virtual Rect OwnClip(const Rect& clip) const { return clip; }

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    std::shared_ptr<Material> material_;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>("ui");
    std::vector<std::shared_ptr<Material>> instances_;
    UIMeshBuilder builder_;
    bool dirty_ = true;
    Vec2 builtSize_{-1, -1};
};

}  // namespace engine
