#pragma once
// The common body of the two self-creating singleton bases (see
// SingletonPersistentAutoCreate.h and SingletonMonoAutoCreate.h).
//
// Instance() takes the instance when one is set; otherwise it looks through the
// loaded scenes and takes the first T found (logging an error when there are
// several), or makes a host object named after T's registered type name and adds
// a T. With keepAcrossLoads the host is moved into the scene that is never
// unloaded. T must declare DG_COMPONENT.
//
// At creation, a T whose Instance is already another component destroys its own
// object (a copy placed in a later scene removes itself); claimed() tells a
// derived creation step whether this copy is staying.
//
// Instance is kept as a Ref: it reads null once its component is destroyed, and
// the next read finds or makes another.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "shell/orvane/Logger.h"

namespace Orvane::Utilities {

template <class T, bool keepAcrossLoads>
class AutoCreateSingleton : public engine::Component {
public:
    static T* Instance() {
        if (T* t = instance_.Get()) return t;
        const std::string typeName = T::kTypeName;
        Logger::Info("Don't have " + typeName + " on Scene");
        std::vector<T*> found = engine::FindObjectsOfType<T>();
        if (!found.empty()) {
            if (found.size() > 1) Logger::Error("There is more than one " + typeName + " in the scene.");
            instance_ = engine::Ref<T>(found.front());
            if constexpr (keepAcrossLoads) engine::Object::DontDestroyOnLoad(found.front()->gameObject());
            return instance_.Get();
        }
        // The host is built inactive so that T's own creation step already finds
        // itself as the instance when the host is switched on.
        engine::Object* host = engine::Object::Create(typeName);
        host->SetActive(false);
        instance_ = engine::Ref<T>(host->AddComponent<T>());
        if constexpr (keepAcrossLoads) engine::Object::DontDestroyOnLoad(host);
        host->SetActive(true);
        return instance_.Get();
    }

    void Awake() override {
        T* current = instance_.Get();
        claimed_ = current == nullptr || current == static_cast<T*>(this);
        if (!claimed_) engine::Object::Destroy(gameObject());
    }

    void OnApplicationQuit() override {
        if constexpr (!keepAcrossLoads) instance_.Reset();
    }

protected:
    // False when this copy found another instance at creation and destroyed itself.
    bool claimed() const { return claimed_; }

private:
    static inline engine::Ref<T> instance_;
    bool claimed_ = false;
};

}  // namespace Orvane::Utilities
