#pragma once
// An object that can be told to let go of what it holds before it goes away, and
// the null-safe helpers that dispose of (or destroy) what a field refers to and
// clear the field.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

class Disposable {
public:
    virtual ~Disposable() = default;

    virtual void Dispose() { isDisposed = true; }
    virtual bool IsDisposed() const { return isDisposed; }

    static bool IsNullOrDisposed(const Disposable* obj) { return !obj || obj->IsDisposed(); }
    static bool IsAlive(const Disposable* obj) { return obj && !obj->IsDisposed(); }

    template <class T>
    static void SafeDispose(std::shared_ptr<T>& obj) {
        if (obj) obj->Dispose();
        obj.reset();
    }
    // Disposes each element; the list ends empty.
    template <class T>
    static void SafeDispose(std::vector<std::shared_ptr<T>>& list) {
        SafeDisposeAndClear(list);
    }
    template <class T>
    static void SafeDisposeAndClear(std::vector<std::shared_ptr<T>>& list) {
        auto taken = std::move(list);
        list.clear();
        for (auto& obj : taken)
            if (obj) obj->Dispose();
    }
    // Destroys the scene object when it still exists.
    static void SafeDispose(engine::Ref<engine::Object>& obj);
    // Destroys the scene object that carries the component, when it still exists.
    template <class T>
    static void SafeDisposeObject(engine::Ref<T>& component) {
        if (T* c = component.Get()) engine::Object::Destroy(static_cast<engine::Component*>(c)->gameObject());
        component.Reset();
    }

protected:
    bool isDisposed = false;
};
