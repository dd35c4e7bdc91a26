#pragma once
// The carousel's drag surface on the song selection: horizontal drags move a scroll
// position (in the carousel's units along the road) that snaps to whole cars when the drag
// ends; next and previous step by one car.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/RectTransform.h"

class CarDisplayScroll : public engine::Component,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
    DG_COMPONENT("CarDisplayScroll")
public:
    static constexpr float SNAP_SMOOTH_TIME = 0.2f;

    float dragSensitivity = 1;
    float snapDistance = 15;

    template <class V>
    void Fields(V& v) {
        v("dragSensitivity", dragSensitivity);
        v("snapDistance", snapDistance);
    }

    void Awake() override;
    void OnDisable() override { isDragging = false; }
    void Update() override;

    void OnBeginDrag(engine::UIPointerEventData& e) override;
    void OnDrag(engine::UIPointerEventData& e) override;
    void OnEndDrag(engine::UIPointerEventData& e) override;

    void SetPosition(float v) { position = targetPosition = v; }
    float GetPosition() const { return position; }
    float GetTargetPosition() const { return targetPosition; }
    bool IsDragging() const { return isDragging; }
    void Restart();
    void MoveNext();
    void MovePrev();
    // One frame of snapping with dt seconds.
    void Step(float dt);

private:
    bool ToLocal(engine::Vec2 screen, engine::Vec2& local) const;
    float Snapped(float v) const;

    float position = 0;
    float targetPosition = 0;
    bool isDragging = false;
    engine::Vec2 pointerStartLocalCursor{0, 0};
    float positionDragStart = 0;
    engine::Ref<engine::RectTransform> viewRect;
    float snapSpeed = 0;
};
