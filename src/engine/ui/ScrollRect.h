#pragma once
// A scroll view: dragging moves its content inside the viewport (its own rectangle
// when no viewport is set; put a RectMask there to clip). On release the content
// coasts (inertia, slowed by decelerationRate per second) and, with the Elastic
// movement, springs back when pulled past an end (over elasticity seconds),
// offering a rubber-band resistance while pulled; Clamped stops at the ends.
//
// normalizedPosition: 0 to 1 per axis, (0, 0) the bottom-left end, vertical 1 the
// top. Setting it moves the content at once (laying the canvases out first, so
// rows added this frame count) and stops the coasting on that axis; a set that
// leaves the content where it is changes nothing. onValueChanged hears the
// normalized position in the frame's LateUpdate whenever the content moved.
// Time is unscaled, so lists still scroll while the game is paused.
#include "engine/core/Multicast.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/NamedEnum.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };
DG_ENUM_NAMES(MovementType, {MovementType::Unrestricted, "Unrestricted"}, {MovementType::Elastic, "Elastic"},
              {MovementType::Clamped, "Clamped"})

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    DG_COMPONENT("ScrollRect")
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Multicast<Vec2> onValueChanged;

    template <class V>
    void Fields(V& v) {
        v("content", content);
        v("viewport", viewport);
        v("horizontal", horizontal);
        v("vertical", vertical);
        v("movementType", movementType);
        v("elasticity", elasticity);
        v("inertia", inertia);
        v("decelerationRate", decelerationRate);
    }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    bool isDragging() const { return dragging_; }
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }
    void StopMovement() { velocity_ = {}; }

    void OnInitializePotentialDrag(UIPointerEventData& eventData) override;
    void OnBeginDrag(UIPointerEventData& eventData) override;
    void OnDrag(UIPointerEventData& eventData) override;
    void OnEndDrag(UIPointerEventData& eventData) override;

    // Content and view bounds in the viewport's space (tests look at them).
    Rect contentBounds() const { return contentBounds_; }
    Rect viewBounds() const { return viewBounds_; }
    void UpdateBounds();

private:
    RectTransform* viewRect() const;
    void SetNormalizedPosition(int axis, float value);
    void SetContentAnchoredPosition(Vec2 p);
    Vec2 CalculateOffset(Vec2 delta) const;
    Rect contentBounds_, viewBounds_;
    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_;
    Vec2 prevPosition_;
    Rect prevContentBounds_, prevViewBounds_;
    bool hasPrev_ = false;
};

}  // namespace engine
