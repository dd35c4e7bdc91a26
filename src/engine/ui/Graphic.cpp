/*
 * Turns an interface element into draw items. Submit brings the mesh up to date through Rebuild,
 * drops the graphic if it lies outside its clip rectangle, then fills a private material for each
 * submesh it draws and hands the renderer a DrawItem. SetColor only raises dirty_, so several
 * changes between two draws cost a single rebuild. Subclasses feed this path through PopulateMesh,
 * SubmeshCount, BaseMaterial, MainTexture and OwnClip.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

// Leaves dirty_ alone because the material does not shape the mesh; Submit asks BaseMaterial again
// on every draw.
void Graphic::SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

bool Graphic::HitTest(Vec2 p) const {
    RectTransform* rt = rectTransform();
    return rt && rt->rect().Contains(p);
}

std::shared_ptr<Material> Graphic::DefaultMaterial() {
    static std::shared_ptr<Material> m = std::make_shared<Material>(Shader::Find("UI"), "UI Default");
    return m;
}

std::shared_ptr<Material> Graphic::BaseMaterial(int) const {
    return material_ ? material_ : DefaultMaterial();
}

void Graphic::Rebuild() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (!dirty_ && r.size() == builtSize_ && !NeedsRebuild()) return;
    builder_.Clear(SubmeshCount());
    PopulateMesh(builder_, r);
    builder_.FillMesh(*mesh_);
    builtSize_ = r.size();
    dirty_ = false;
}

void Graphic::Submit(Renderer& renderer, const Rect& clipIn, float alpha, int layer, int& order) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rebuild();
    if (mesh_->VertexCount() == 0) return;
    Rect clip = OwnClip(clipIn);
    if (!clip.Overlaps(rt->WorldRect())) return;
    const Mat4& model = transform().localToWorldMatrix();
    int n = SubmeshCount();
    // The vector only grows, so a submesh count that drops and rises again reuses the materials
    // already made.
    if (instances_.size() < static_cast<size_t>(n)) instances_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        // Skipping here, before order is advanced, keeps the sorting orders handed out
        // consecutive.
        if (mesh_->Triangles(i).empty()) continue;
        std::shared_ptr<Material> base = BaseMaterial(i);
        if (!base) continue;
        auto& inst = instances_[static_cast<size_t>(i)];
        // A fresh copy each frame: the base may have been edited (a flip-book moving
        // its texture window), and the copy must follow.
        if (!inst)
            inst = std::make_shared<Material>(*base);
        else
            *inst = *base;
        if (std::shared_ptr<Texture> tex = MainTexture(i)) {
            float w = static_cast<float>(tex->Width()), h = static_cast<float>(tex->Height());
            inst->SetTexture(Material::kTexture, tex);
            // A 256 by 128 texture gives {1/256, 1/128, 256, 128}; the check avoids dividing by a
            // zero size.
            if (w > 0 && h > 0) inst->SetVector("_Texture_TexelSize", {1 / w, 1 / h, w, h});
        }
        Color c = base->GetColor(Material::kColor, Color::White()) * tint_;
        // Opacities multiply: a material alpha of 1, a tint alpha of 0.5 and a group alpha of 0.5
        // draw at 0.25.
        c.a *= alpha;
        inst->SetColor(Material::kColor, c);
        inst->SetVector("_ClipRect", {clip.xMin(), clip.yMin(), clip.xMax(), clip.yMax()});
        inst->SetQueue(RenderQueue::Overlay);
        DrawItem d;
        d.mesh = mesh_;
        d.submesh = i;
        d.material = inst;
        d.model = model;
        d.determinant = transform().worldDeterminant();
        d.layer = layer;
        d.sortingOrder = order++;
        renderer.Submit(std::move(d));
    }
}

}  // namespace engine
