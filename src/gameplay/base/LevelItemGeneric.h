#pragma once
// An item of level P whose items share the base C: adopted by the level (which begins it),
// stepped by it each frame, and removed by it at the next frame's walk once Delete() was
// called, or ended with the level.
//
// Most items do nothing in the level's fixed and late steps: the level calls those only on
// the items whose type has the call of its own (noted when the type is registered; a type
// never registered counts as having both).
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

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

    enum : uint8_t { kFixedStep = 1, kLateStep = 2, kAllSteps = kFixedStep | kLateStep };
    // Notes which of FixedUpdateLevel and LateUpdateLevel T has of its own (the registry
    // calls it for every registered type).
    template <class T>
    static void OnTypeRegistered() {
        uint8_t steps = 0;
        if constexpr (requires { &T::FixedUpdateLevel; }) {
            if (!std::is_same_v<decltype(&T::FixedUpdateLevel), void (LevelItemGeneric::*)(float)>)
                steps |= kFixedStep;
        } else {
            steps |= kFixedStep;
        }
        if constexpr (requires { &T::LateUpdateLevel; }) {
            if (!std::is_same_v<decltype(&T::LateUpdateLevel), void (LevelItemGeneric::*)(float)>)
                steps |= kLateStep;
        } else {
            steps |= kLateStep;
        }
        StepTable()[&typeid(T)] = steps;
    }
    // The steps noted for exactly this dynamic type; both for a type not noted.
    static uint8_t StepsOf(const std::type_info& type) {
        auto it = StepTable().find(&type);
        return it == StepTable().end() ? static_cast<uint8_t>(kAllSteps) : it->second;
    }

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
    static std::unordered_map<const std::type_info*, uint8_t>& StepTable() {
        static std::unordered_map<const std::type_info*, uint8_t> table;
        return table;
    }

    engine::Ref<P> level;
    bool isDeleted = false;
    bool processTouch = false;
};

}  // namespace Base
