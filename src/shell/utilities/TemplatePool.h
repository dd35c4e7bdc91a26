#pragma once
// A pool of scene components: each new item is a copy of a template (a template
// asset or a live object) made under parent, and the item is the copy's T.
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "shell/orvane/Logger.h"
#include "shell/utilities/Pool.h"

template <class T>
class TemplatePool : public Pool<T> {
    static_assert(std::is_base_of_v<engine::Component, T>, "a template pool holds scene components");

public:
    // parent: the object under whose transform copies are made; null for the scene root.
    TemplatePool(std::shared_ptr<engine::Template> templateAsset, engine::Object* parent)
        : templateAsset(std::move(templateAsset)), parent(parent) {}
    TemplatePool(engine::Object* templateObject, engine::Object* parent)
        : templateObject(templateObject), parent(parent) {}

    std::shared_ptr<engine::Template> templateAsset;
    engine::Ref<engine::Object> templateObject;
    engine::Ref<engine::Object> parent;

protected:
    T* CreateItem() override {
        engine::Transform* under = parent ? &parent->transform() : nullptr;
        engine::Object* copy = nullptr;
        if (templateAsset)
            copy = engine::Instantiate(*templateAsset, under);
        else if (engine::Object* original = templateObject.Get())
            copy = engine::Instantiate(*original, under);
        else
            Orvane::Logger::Error("CreateItem: the template is missing or destroyed", "[TemplatePool]");
        if (!copy) return nullptr;
        T* item = copy->GetComponent<T>();
        if (!item) {
            Orvane::Logger::Error("CreateItem: the copy " + copy->name() + " has no " + T::kTypeName,
                                  "[TemplatePool]");
            engine::Object::Destroy(copy);
        }
        return item;
    }
};
