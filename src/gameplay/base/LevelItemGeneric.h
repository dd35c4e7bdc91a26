#pragma once
// An item of level P whose items share the base C: adopted by the level (which begins it),
// stepped by it each frame, and removed by it at the next frame's walk once Delete() was
// called, or ended with the level.
#include "engine/core/Handle.h"
#include "engine/input/PointerEventData.h"
#include "gameplay/base/LevelItem.h"

namespace Base {

template <class P, class C>
class LevelItemGeneric : public LevelItem {
public:
    virtual void BeginLevel() {
        isDeleted = false;
        processTouch = true;
    }
    virtual void EndLevel() { processTouch = false; }
    virtual void UpdateLevel(float dt) {}
    virtual void FixedUpdateLevel(float dt) {}
    virtual void LateUpdateLevel(float dt) {}
    virtual void ProcessPointerDown(const engine::PointerEventData& event) {}
    virtual void ProcessPointerUp(const engine::PointerEventData& event) {}
    virtual void ProcessDrag(const engine::PointerEventData& event) {}

    void SetLevel(P* l) { level = engine::Ref<P>(l); }
    P* GetLevel() const { return level.Get(); }
    void SetWin() {
        if (P* l = level.Get()) l->SetWin();
    }
    void SetLose() {
        if (P* l = level.Get()) l->SetLose();
    }
    // The level removes the item at its next frame step.
    void Delete() { isDeleted = true; }
    bool IsDeleted() const { return isDeleted; }

    void OnPointerDown(const engine::PointerEventData& event) {
        if (processTouch) ProcessPointerDown(event);
    }
    void OnPointerUp(const engine::PointerEventData& event) {
        if (processTouch) ProcessPointerUp(event);
    }
    void OnDrag(const engine::PointerEventData& event) {
        if (processTouch) ProcessDrag(event);
    }

protected:
    engine::Ref<P> level;
    bool isDeleted = false;
    bool processTouch = false;
};

}  // namespace Base
