#pragma once
// The component type registry: a name, a factory and the field visitor of every
// component type. A class declares DG_COMPONENT("Name") in its body and its .cpp
// says DG_REGISTER_COMPONENT(Class) once.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    void (*load)(Component*, const Json&, LoadContext&) = nullptr;
    void (*copy)(const Component*, Component*, CopyContext&) = nullptr;
    void (*inspect)(const Component*, Json&) = nullptr;
    // The named field of c: its address and type, or null.
    void* (*fieldAddress)(Component* c, std::string_view name, const std::type_info*& type) = nullptr;
};

class TypeRegistry {
public:
    static void Register(ComponentType t);
    static const ComponentType* Find(std::string_view name);
    static std::vector<std::string> Names();
};

template <class T>
struct ComponentRegistrar {
    ComponentRegistrar() {
        RecordPassesOf<T>();
        // A type may note more about itself, knowing its own type (T::OnTypeRegistered<T>()).
        if constexpr (requires { T::template OnTypeRegistered<T>(); }) T::template OnTypeRegistered<T>();
        ComponentType t;
        t.name = T::kTypeName;
        t.create = [] { return std::make_unique<T>(); };
        t.load = [](Component* c, const Json& j, LoadContext& ctx) {
            LoadVisitor v{j, ctx, {}};
            static_cast<T*>(c)->Fields(v);
            v.CheckUnknown({"type", "enabled"});
        };
        t.copy = [](const Component* s, Component* d, CopyContext& ctx) {
            CopyVisitor v{static_cast<const T*>(s), static_cast<T*>(d), ctx};
            static_cast<T*>(d)->Fields(v);
        };
        t.inspect = [](const Component* c, Json& out) {
            InspectVisitor v{out};
            const_cast<T*>(static_cast<const T*>(c))->Fields(v);
        };
        t.fieldAddress = [](Component* c, std::string_view name, const std::type_info*& type) -> void* {
            FieldAddressVisitor v{name};
            static_cast<T*>(c)->Fields(v);
            type = v.type;
            return v.address;
        };
        TypeRegistry::Register(std::move(t));
    }
};

}  // namespace engine

// In the class body: the registered name and its TypeName().
#define DG_COMPONENT(NameString)                                \
public:                                                         \
    static constexpr const char* kTypeName = NameString;        \
    const char* TypeName() const override { return kTypeName; } \
                                                                \
private:

#define DG_CONCAT_INNER(a, b) a##b
#define DG_CONCAT(a, b) DG_CONCAT_INNER(a, b)
// In one .cpp per class.
#define DG_REGISTER_COMPONENT(Class) \
    static ::engine::ComponentRegistrar<Class> DG_CONCAT(dg_component_registrar_, __LINE__);
