/*
 * Turns horizontal drags and next or previous steps into one scroll position that eases towards a
 * multiple of snapDistance. A drag writes position directly and its release picks the target,
 * while the steps move only the target; Update then closes the gap through Step. isDragging
 * decides who owns position: while it is set, Step does no smoothing and the steps are ignored.
 */
#include "screens/selection/CarDisplayScroll.h"

#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"

DG_REGISTER_COMPONENT(CarDisplayScroll)

void CarDisplayScroll::Awake() {
    viewRect = engine::Ref<engine::RectTransform>(gameObject()->GetComponent<engine::RectTransform>());
    position = targetPosition = 0;
    isDragging = false;
}

void CarDisplayScroll::Restart() {
    isDragging = false;
    position = targetPosition = 0;
    snapSpeed = 0;
}

float CarDisplayScroll::Snapped(float v) const {
    // The negated test also catches NaN, so a distance that cannot be divided by turns snapping
    // off.
    if (!(snapDistance > 0)) return v;
    return snapDistance * std::nearbyint(v / snapDistance);
}

void CarDisplayScroll::MoveNext() {
    if (isDragging || !(snapDistance > 0)) return;
    // Counts from the target, not from position, so quick presses add up: at distance 15 and
    // target 30, two presses give 15 and then 0, even if position has hardly moved.
    targetPosition = snapDistance * (std::nearbyint(targetPosition / snapDistance) - 1);
}

void CarDisplayScroll::MovePrev() {
    if (isDragging || !(snapDistance > 0)) return;
    targetPosition = snapDistance * (std::nearbyint(targetPosition / snapDistance) + 1);
}

bool CarDisplayScroll::ToLocal(engine::Vec2 screen, engine::Vec2& local) const {
    const engine::RectTransform* rect = viewRect.Get();
    return rect && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, local);
}

void CarDisplayScroll::OnBeginDrag(engine::UIPointerEventData& e) {
    if (e.button != engine::PointerEventData::InputButton::Left || !gameObject()->activeInHierarchy()) return;
    if (!ToLocal(e.pressPosition, pointerStartLocalCursor)) return;
    isDragging = true;
    // OnDrag measures from this start instead of summing small moves. From 30, a cursor going from
    // x 100 to 80 at sensitivity 1 gives 10, and the release then snaps to 15.
    positionDragStart = position;
}

void CarDisplayScroll::OnDrag(engine::UIPointerEventData& e) {
    if (e.button != engine::PointerEventData::InputButton::Left || !isDragging) return;
    engine::Vec2 local;
    if (ToLocal(e.position, local))
        position = positionDragStart + (local.x - pointerStartLocalCursor.x) * dragSensitivity;
}

void CarDisplayScroll::OnEndDrag(engine::UIPointerEventData& e) {
    if (e.button != engine::PointerEventData::InputButton::Left || !isDragging) return;
    isDragging = false;
    targetPosition = Snapped(position);
}

void CarDisplayScroll::Update() { Step(engine::Time::deltaTime()); }

void CarDisplayScroll::Step(float dt) {
    if (isDragging) {
        snapSpeed = 0;
        // Keeps the target under the pointer, so a drag cut off by OnDisable has no old target to
        // slide back to.
        targetPosition = position;
        return;
    }
    if (position == targetPosition) return;
    position = engine::Mathf::SmoothDamp(position, targetPosition, snapSpeed, SNAP_SMOOTH_TIME,
                                         std::numeric_limits<float>::infinity(), dt);
}
