#pragma once
// The base of the game's persistent services: the first component to be created
// becomes Instance, moves its object to the scene root and into the scene that is
// never unloaded; every later copy destroys its own object at creation.
//
// Instance is kept as a Ref, so it reads null from the moment its component is
// destroyed and a copy created afterwards (a reloaded scene's) takes over.
//
// A derived class with a creation step of its own calls this Awake first and runs
// its own step only when claimed() is true: a duplicate is already on its way out.
//
//   void Awake() override {
//       SingletonPersistent::Awake();
//       if (!claimed()) return;
//       ...
//   }
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace Orvane::Utilities {

template <class T>
class SingletonPersistent : public engine::Component {
public:
    static T* Instance() { return instance_.Get(); }

    void Awake() override {
        if (instance_) {
            claimed_ = false;
            engine::Object::Destroy(gameObject());
            return;
        }
        instance_ = engine::Ref<T>(static_cast<T*>(this));
        claimed_ = true;
        transform().SetParent(nullptr);
        engine::Object::DontDestroyOnLoad(gameObject());
    }

protected:
    // True once this component's creation step made it the instance.
    bool claimed() const { return claimed_; }

private:
    static inline engine::Ref<T> instance_;
    bool claimed_ = false;
};

}  // namespace Orvane::Utilities
