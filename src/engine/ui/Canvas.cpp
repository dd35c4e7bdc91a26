/*
 * Fits root canvases to the screen and starts their layout. ForceUpdateCanvases gathers the
 * enabled roots and calls UpdateLayout on each, which writes the screen size and scale factor into
 * the root's transforms and then hands the tree to LayoutRebuilder. ScreenSize feeds both the
 * scale and the rectangle, so size in canvas units times scale gives the screen in pixels again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

DG_REGISTER_COMPONENT(Canvas)

void Canvas::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

// The search starts at the parent, and a disabled Canvas found there still counts, as enabled() is
// not asked.
bool Canvas::isRootCanvas() const {
    for (Object* p = gameObject()->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Object* p = gameObject()->parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

Vec2 Canvas::ScreenSize() {
    if (RenderSystem* rs = RenderSystem::Get())
        return {static_cast<float>(rs->renderer().ScreenWidth()),
                static_cast<float>(rs->renderer().ScreenHeight())};
    if (InputSystem* in = InputSystem::Get())
        return {static_cast<float>(in->screenWidth()), static_cast<float>(in->screenHeight())};
    return {540, 960};
}

float Canvas::scaleFactor() const {
    auto* scaler = gameObject()->GetComponent<CanvasScaler>();
    float s = scaler && scaler->enabled() ? scaler->ScaleFor(ScreenSize()) : 1.0f;
    // size() and UpdateLayout divide by this, so a scale of zero or below becomes 1.
    return s > 0 ? s : 1.0f;
}

Vec2 Canvas::size() const { return ScreenSize() / scaleFactor(); }

void Canvas::UpdateLayout() {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    if (isRootCanvas()) {
        Vec2 screen = ScreenSize();
        float s = scaleFactor();
        rt->SetDrivenByCanvas(true);
        // Setters run only where a value differs, so an unchanged screen leaves the transforms
        // untouched. A 540 x 960 screen at scale 0.5 gives a size of 1080 x 1920 and a position of
        // (270, 480).
        if (!(rt->sizeDelta() == screen / s)) rt->SetSizeDelta(screen / s);
        if (!(rt->pivot() == Vec2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
        Transform& t = transform();
        Vec3 pos{screen.x * 0.5f, screen.y * 0.5f, 0};
        if (!(t.localPosition() == pos)) t.SetLocalPosition(pos);
        if (!(t.localRotation() == Quat::Identity())) t.SetLocalRotation(Quat::Identity());
        if (!(t.localScale() == Vec3{s, s, 1})) t.SetLocalScale({s, s, 1});
    }
    LayoutRebuilder::Run(*rt);
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    World* w = World::Get();
    if (!w) return out;
    for (Canvas* c : w->FindObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas()) out.push_back(c);
    // The sort must be stable to keep equal sortingOrder values in the order the world listed
    // them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvasesInDrawOrder()) c->UpdateLayout();
}

}  // namespace engine
