/*
 * Turns the frame's pointer events into handler calls on interface objects, and keeps the selected
 * object and the frame's typed text. Update works only in the instance that is current. Down
 * stores a press in pointers_ under its pointer id, Move updates it, and Up or Cancel removes it;
 * those three ignore an id with no stored press. Handlers can change the map while they run, so
 * these methods work on a local copy of the press data.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/ISelectHandler.h"

namespace engine {

DG_REGISTER_COMPONENT(EventSystem)

EventSystem* EventSystem::current() { return current_.Get(); }

// An active current system keeps its role, so one enabled later does not displace it.
void EventSystem::OnEnable() {
    if (!current_.Get() || !current_->isActiveAndEnabled()) current_ = Ref<EventSystem>(this);
}

// Stored presses are dropped without an up or end-drag call. If this was the current system, the
// first other active one found takes over.
void EventSystem::OnDisable() {
    pointers_.clear();
    if (current_.Get() != this) return;
    current_.Reset();
    if (World* w = World::Get())
        for (EventSystem* e : w->FindObjectsOfType<EventSystem>())
            if (e != this && e->isActiveAndEnabled()) {
                current_ = Ref<EventSystem>(e);
                break;
            }
}

void EventSystem::Update() {
    if (current() != this) return;
    frameText_ = std::move(pendingText_);
    // A moved-from string has unspecified content, so it is cleared before new text is queued for
    // the next frame.
    pendingText_.clear();
    if (InputSystem* in = InputSystem::Get()) {
        frameText_ += in->inputString();  // typed on the keyboard this frame
        std::vector<PointerEvents::Event> events = in->pointerEventsThisFrame();
        if (!events.empty()) {
            // Raycasts need up-to-date rectangles, so layout runs once before the first event, and
            // only in frames that have events.
            Canvas::ForceUpdateCanvases();
            for (const auto& e : events) {
                // A finger the system took away (focus lost) ends its press without a click.
                bool canceled = false;
                if (e.type == PointerEvents::Type::Up && e.data.pointerId >= 0)
                    for (const Touch& t : in->touches())
                        if (t.fingerId == e.data.pointerId && t.phase == TouchPhase::Canceled)
                            canceled = true;
                if (canceled)
                    Cancel(e.data);
                else
                    ProcessPointerEvent(e);
            }
        }
    }
    // Runs after the pointer events, so an object selected by a press this frame is already
    // updated here.
    if (Object* sel = selected_.Get())
        Execute<ISelectHandler>(sel, "OnUpdateSelected", [](ISelectHandler& h) { h.OnUpdateSelected(); });
}

void EventSystem::SetSelectedGameObject(Object* o) {
    // While the callbacks below run, selecting_ makes a nested call return at once, so a selection
    // change made from OnSelect or OnDeselect is dropped instead of recursing.
    if (selecting_ || o == selected_.Get()) return;
    selecting_ = true;
    Object* old = selected_.Get();
    // Set before the callbacks, so OnDeselect already sees the new selection.
    selected_ = Ref<Object>(o);
    if (old) Execute<ISelectHandler>(old, "OnDeselect", [](ISelectHandler& h) { h.OnDeselect(); });
    if (o) Execute<ISelectHandler>(o, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const {
    // Nothing else lays them out in a frame that draws nothing.
    Canvas::ForceUpdateCanvases();
    return UIRaycaster::RaycastAll(screenPoint);
}

const UIPointerEventData* EventSystem::PointerData(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::ProcessPointerEvent(const PointerEvents::Event& e) {
    switch (e.type) {
        case PointerEvents::Type::Down:
            Down(e.data);
            break;
        case PointerEvents::Type::Drag:
            Move(e.data);
            break;
        case PointerEvents::Type::Up:
            Up(e.data);
            break;
    }
}

void EventSystem::Down(const PointerEventData& e) {
    // Handlers may switch this system off (which forgets every pointer): work on a copy.
    UIPointerEventData d;
    static_cast<PointerEventData&>(d) = e;
    d.pressPosition = e.position;
    d.delta = {};
    d.eligibleForClick = true;
    auto hits = UIRaycaster::RaycastAll(e.position);
    if (!hits.empty()) d.pointerCurrentRaycast = hits[0];
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    Object* hit = d.pointerCurrentRaycast.gameObject.Get();

    // A press that resolves to a different select handler, or to none, clears the selection first;
    // a down handler that runs afterwards can then select its own object.
    if (GetEventHandler<ISelectHandler>(hit) != selected_.Get()) SetSelectedGameObject(nullptr);

    // Without a down handler the click handler counts as pressed, so that Up has an object to
    // match the click against.
    Object* pressed = GetEventHandler<IPointerDownHandler>(hit);
    if (pressed)
        Execute<IPointerDownHandler>(pressed, "OnPointerDown",
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    else
        pressed = GetEventHandler<IPointerClickHandler>(hit);
    d.pointerPress = Ref<Object>(pressed);
    d.rawPointerPress = Ref<Object>(hit);
    d.pointerDrag = Ref<Object>(GetEventHandler<IDragHandler>(hit));
    if (Object* drag = d.pointerDrag.Get())
        Execute<IInitializePotentialDragHandler>(
            drag, "OnInitializePotentialDrag",
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    // OnDisable has already cleared the map if a handler switched the system off; storing now
    // would leave a stale press behind.
    if (isActiveAndEnabled()) pointers_[e.pointerId] = d;
}

void EventSystem::Move(const PointerEventData& e) {
    auto it = pointers_.find(e.pointerId);
    if (it == pointers_.end()) return;
    UIPointerEventData d = it->second;
    d.position = e.position;
    d.delta = e.delta;
    // The destructor writes d back on every return path below. It looks the id up again because a
    // handler may have removed the entry, in which case nothing is written.
    struct WriteBack {
        EventSystem* self;
        int id;
        UIPointerEventData& data;
        ~WriteBack() {
            if (auto w = self->pointers_.find(id); w != self->pointers_.end()) w->second = data;
        }
    } writeBack{this, e.pointerId, d};
    Object* drag = d.pointerDrag.Get();
    if (!drag) return;
    if (!d.dragging) {
        // Squared lengths are compared. With a threshold of 10, a move of (6, 7) gives 85 and
        // waits, while (6, 8) gives 100 and begins the drag.
        Vec2 moved = d.position - d.pressPosition;
        float t = static_cast<float>(pixelDragThreshold);
        if (d.useDragThreshold && Vec2::Dot(moved, moved) < t * t) return;
        d.dragging = true;
        Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    // A drag owned by another object takes the pointer from the pressed one, which gets its up
    // call now and loses the click. Resetting pointerPress keeps Up from sending a second one. If
    // one object owns both, the press stays and can still click.
    if (Object* press = d.pointerPress.Get(); press != drag) {
        if (press)
            Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    Execute<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Cancel(const PointerEventData& e) {
    auto it = pointers_.find(e.pointerId);
    if (it == pointers_.end()) return;
    UIPointerEventData d = it->second;
    // Erased before the handlers run, so the press is already gone for anything they call.
    pointers_.erase(it);
    d.position = e.position;
    d.eligibleForClick = false;
    if (Object* press = d.pointerPress.Get())
        Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (Object* drag = d.pointerDrag.Get(); drag && d.dragging)
        Execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(d); });
}

void EventSystem::Up(const PointerEventData& e) {
    auto it = pointers_.find(e.pointerId);
    if (it == pointers_.end()) return;
    UIPointerEventData d = it->second;
    pointers_.erase(it);
    d.position = e.position;
    d.delta = e.delta;
    auto hits = UIRaycaster::RaycastAll(e.position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits[0];
    Object* press = d.pointerPress.Get();
    if (press)
        Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // A click needs the release to resolve to the object that was pressed; releasing elsewhere
    // sends only the up call.
    Object* clickHandler = GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject.Get());
    if (press && press == clickHandler && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    // End-drag comes after up and click, and only if the drag began; a move that stayed under the
    // threshold sends none.
    if (Object* drag = d.pointerDrag.Get(); drag && d.dragging)
        Execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(d); });
}

}  // namespace engine
