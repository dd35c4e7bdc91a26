#pragma once
// A single scene component that is not kept across scene loads: the first one to
// be created becomes Instance; a later copy destroys its own object at creation.
//
// Instance is kept as a Ref, so it reads null once its component is destroyed
// (with its scene, say) and the next scene's copy takes over.
//
// A derived creation step calls this Awake first and runs only when claimed().
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace Orvane::Utilities {

template <class T>
class SingletonMonoBehavior : public engine::Component {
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
    }

protected:
    // True once this component's creation step made it the instance.
    bool claimed() const { return claimed_; }

private:
    static inline engine::Ref<T> instance_;
    bool claimed_ = false;
};

}  // namespace Orvane::Utilities
