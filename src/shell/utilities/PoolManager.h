#pragma once
// Pools of copies of template objects, keyed by the template's instance id. Copies
// are handed out round-robin, whether or not they are still in use, and each frame
// every copy more than DISTANCE_BEHIND units behind the main camera along z (the
// object tagged "MainCamera") is switched off.
//
// Copies are held by Ref: one destroyed by other code is dropped from its queue.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

class PoolManager : public engine::Component {
    DG_COMPONENT("PoolManager")
public:
    static constexpr float DISTANCE_BEHIND = 25.0f;

    // A template's identity: the asset for a template asset, the handle for a live
    // object (handles carry a generation, so an id is never reused).
    struct InstanceId {
        uintptr_t asset = 0;
        uint32_t index = 0;
        uint32_t generation = 0;
        auto operator<=>(const InstanceId&) const = default;
    };
    static InstanceId GetInstanceId(const engine::Template& t);
    static InstanceId GetInstanceId(const engine::Object& o);

    // The last pool manager created, while it lives.
    static PoolManager* Instance() { return instance_.Get(); }

    std::map<InstanceId, std::deque<engine::Ref<engine::Object>>> pool;
    // The main camera's object, found on the first frame.
    engine::Ref<engine::Object> cam;

    // Makes numberOfObj switched-off copies of the template; nothing when its pool exists.
    void CreatePool(const std::shared_ptr<engine::Template>& gameObj, int numberOfObj);
    void CreatePool(engine::Object* gameObj, int numberOfObj);
    // Switches on the copy at the head of the queue, places it and moves it to the
    // tail. Null (logged) for an unknown key or a pool with no copy left.
    engine::Object* Reuse(InstanceId gameObjKey, engine::Vec3 position, engine::Quat orientation);
    engine::Object* Reuse(InstanceId gameObjKey);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    template <class MakeCopy>
    void FillPool(InstanceId key, int numberOfObj, MakeCopy makeCopy);

    static inline engine::Ref<PoolManager> instance_;
    // Template assets keep their address, and so their id, while their pool lives.
    std::vector<std::shared_ptr<engine::Template>> templates_;
};
