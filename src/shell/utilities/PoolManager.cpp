/*
 * Makes a fixed number of inactive copies per template and hands them out in rotation. CreatePool
 * must come before Reuse, and both must use the same key, taken from a template's address or a
 * scene object's handle. Update switches off copies the camera has left behind; they keep their
 * place in the queue.
 */
#include "shell/utilities/PoolManager.h"

#include <string>

#include "engine/core/World.h"
#include "shell/orvane/Logger.h"

DG_REGISTER_COMPONENT(PoolManager)

namespace {
constexpr std::string_view TAG = "[PoolManager]";
}

PoolManager::InstanceId PoolManager::GetInstanceId(const engine::Template& t) {
    InstanceId id;
    id.asset = reinterpret_cast<uintptr_t>(&t);
    return id;
}

PoolManager::InstanceId PoolManager::GetInstanceId(const engine::Object& o) {
    InstanceId id;
    id.index = o.GetHandle().index;
    id.generation = o.GetHandle().generation;
    return id;
}

// The manager created last becomes the instance.
void PoolManager::Awake() { instance_ = engine::Ref<PoolManager>(this); }

void PoolManager::Start() {
    cam = engine::Ref<engine::Object>(engine::World::Get()->FindWithTag("MainCamera"));
}

template <class MakeCopy>
void PoolManager::FillPool(InstanceId key, int numberOfObj, MakeCopy makeCopy) {
    // This makes the entry even if no copy succeeds, so a later CreatePool for the key does
    // nothing and Reuse reports an empty pool.
    auto& queue = pool[key];
    for (int i = 0; i < numberOfObj; i++) {
        engine::Object* copy = makeCopy();
        if (!copy) continue;  // the failure is logged by Instantiate
        copy->SetActive(false);
        queue.emplace_back(copy);
    }
}

void PoolManager::CreatePool(const std::shared_ptr<engine::Template>& gameObj, int numberOfObj) {
    if (!gameObj) {
        Orvane::Logger::Error("CreatePool: no template", TAG);
        return;
    }
    InstanceId key = GetInstanceId(*gameObj);
    // A second call for the same template is ignored, even when it asks for more copies.
    if (pool.count(key)) return;
    // Keeping the template stops another asset from taking its address, which is the pool's key.
    templates_.push_back(gameObj);
    FillPool(key, numberOfObj, [&] { return engine::Instantiate(*gameObj); });
}

void PoolManager::CreatePool(engine::Object* gameObj, int numberOfObj) {
    if (!gameObj || gameObj->IsMarkedDestroyed()) {
        Orvane::Logger::Error("CreatePool: no template object", TAG);
        return;
    }
    InstanceId key = GetInstanceId(*gameObj);
    if (pool.count(key)) return;
    FillPool(key, numberOfObj, [&] { return engine::Instantiate(*gameObj); });
}

engine::Object* PoolManager::Reuse(InstanceId gameObjKey) {
    auto it = pool.find(gameObjKey);
    if (it == pool.end()) {
        Orvane::Logger::Error("Reuse: no pool for this object", TAG);
        return nullptr;
    }
    auto& queue = it->second;
    while (!queue.empty()) {
        engine::Ref<engine::Object> head = queue.front();
        queue.pop_front();
        engine::Object* copy = head.Get();
        if (!copy) continue;  // destroyed elsewhere: it leaves the pool
        // The copy goes straight to the back, so the pool works as a ring: with copies A and B,
        // the third call returns A again, even if it is still in use.
        queue.push_back(head);
        copy->SetActive(true);
        return copy;
    }
    Orvane::Logger::Error("Reuse: the pool of this object has no copy", TAG);
    return nullptr;
}

engine::Object* PoolManager::Reuse(InstanceId gameObjKey, engine::Vec3 position, engine::Quat orientation) {
    engine::Object* copy = Reuse(gameObjKey);
    // The copy is already active when it is moved.
    if (copy) copy->transform().SetPositionAndRotation(position, orientation);
    return copy;
}

void PoolManager::Update() {
    engine::Object* camera = cam.Get();
    if (!camera) return;
    float camZ = camera->transform().position().z;
    // Collected first: switching a copy off runs its components' code, which may reuse copies.
    std::vector<engine::Ref<engine::Object>> behind;
    for (auto& [key, queue] : pool)
        for (auto& ref : queue) {
            engine::Object* copy = ref.Get();
            // A copy at z 10 is switched off once the camera's z exceeds 10 + DISTANCE_BEHIND.
            if (copy && copy->activeSelf() && camZ > copy->transform().position().z + DISTANCE_BEHIND)
                behind.push_back(ref);
        }
    for (auto& ref : behind)
        if (engine::Object* copy = ref.Get()) copy->SetActive(false);
}
