#pragma once
// Turns the input system's pointer events into interface events. One EventSystem
// in the scenes does the work (the first enabled; the others wait).
//
// For each pointer (mouse buttons and fingers alike, by pointer id), each frame in
// its Update:
//  - down: raycast (UIRaycaster.h); the nearest object up the hierarchy from the
//    hit that handles pointer-down gets it and takes the press (else the nearest
//    click handler takes it); the nearest drag handler becomes the drag target and
//    hears OnInitializePotentialDrag. A press elsewhere than on the selected object
//    takes the keyboard focus away from it.
//  - move: once the pointer is pixelDragThreshold pixels from where it went down,
//    the drag target gets OnBeginDrag; from then on every move is an OnDrag. If the
//    drag target is not the object that took the press, that press ends there
//    (OnPointerUp, and no click): dragging a row scrolls its list instead of
//    pressing the row.
//  - up: the press gets OnPointerUp, and OnPointerClick when the pointer is still
//    over it and no drag took it; the drag target gets OnEndDrag. A finger the
//    system cancels (the window lost focus) ends the same way but never clicks.
// Handlers are components implementing the I...Handler interfaces; every enabled
// one on the receiving object is called. The selected object (ISelectHandler) is
// told OnUpdateSelected once a frame after the pointers; textThisFrame() then holds
// what was submitted (SubmitText) followed by what the input system saw typed.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/UIPointerEventData.h"
#include "engine/ui/UIRaycaster.h"

namespace engine {

class EventSystem : public Component {
    DG_COMPONENT("EventSystem")
public:
    int pixelDragThreshold = 10;

    template <class V>
    void Fields(V& v) {
        v("pixelDragThreshold", pixelDragThreshold);
    }

    // The one doing the work, or null.
    static EventSystem* current();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    Object* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(Object* o);

    // Text for the selected object (UTF-8), delivered in the next Update; text typed
    // on the keyboard comes from the input system (inputString) by itself.
    void SubmitText(std::string_view utf8) { pendingText_ += utf8; }
    // What was typed for this frame's OnUpdateSelected.
    const std::string& textThisFrame() const { return frameText_; }

    // One pointer event now (Update runs the input system's events of the frame
    // through here). Lay the canvases out first (Canvas::ForceUpdateCanvases).
    void ProcessPointerEvent(const PointerEvents::Event& e);
    // What is under a screen point, topmost first; the canvases are laid out first.
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
    // The state of a pointer that is down, or null.
    const UIPointerEventData* PointerData(int pointerId) const;

    // The nearest active object from o upward with an enabled H component.
    template <class H>
    static Object* GetEventHandler(Object* o) {
        for (; o; o = o->parent())
            if (o->activeInHierarchy() && Handles<H>(o)) return o;
        return nullptr;
    }
    // Calls f on every enabled H component of o; false when there was none.
    template <class H, class F>
    static bool Execute(Object* o, const char* what, F&& f) {
        if (!o || o->destroyed() || !o->activeInHierarchy()) return false;
        bool any = false;
        for (size_t i = 0; i < o->components().size(); i++) {
            Component* c = o->components()[i].get();
            auto* h = dynamic_cast<H*>(c);
            if (!h || !c->enabled() || c->destroyed()) continue;
            any = true;
            World::Guard(c, what, [&] { f(*h); });
        }
        return any;
    }

private:
    template <class H>
    static bool Handles(Object* o) {
        for (const auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && c->enabled() && !c->destroyed()) return true;
        return false;
    }
    void Down(const PointerEventData& e);
    void Move(const PointerEventData& e);
    void Up(const PointerEventData& e);
    // Ends a pointer as its release would, but with no click.
    void Cancel(const PointerEventData& e);

    std::map<int, UIPointerEventData> pointers_;
    Ref<Object> selected_;
    bool selecting_ = false;
    std::string pendingText_, frameText_;
    static inline Ref<EventSystem> current_;
};

}  // namespace engine
