#pragma once
// Writes a built object tree as a template file ({"objects": [root]}), through the
// components' own field lists, for the road baker. Unlike the debug inspector it keeps
// what a template must reload exactly: rotations as quaternions [x, y, z, w] and
// references as paths inside the tree ("" the root, "RunUp:StraightRaceTrack" a
// component of a child). It knows the component types road pieces are made of.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

class TemplateWriter {
public:
    explicit TemplateWriter(const engine::Object& root) : root_(root) {}

    // The template; errors() tells what could not be written (a component type the
    // writer does not know, a reference that leaves the tree).
    engine::Json Write();
    const std::vector<std::string>& errors() const { return errors_; }

    // A field value as the template holds it.
    template <class T>
    engine::Json Value(const T& f) {
        if constexpr (std::is_same_v<T, engine::Quat>) {
            return engine::Json::array({f.x, f.y, f.z, f.w});
        } else if constexpr (IsRef<T>::value) {
            const auto* p = f.Get();
            return p ? engine::Json{{"ref", RefPath(p)}} : engine::Json(nullptr);
        } else if constexpr (IsVector<T>::value) {
            engine::Json a = engine::Json::array();
            for (const auto& e : f) a.push_back(Value(e));
            return a;
        } else if constexpr (engine::HasFields<T> && !std::is_base_of_v<engine::Handled, T>) {
            engine::Json o = engine::Json::object();
            FieldWriter v{*this, o};
            const_cast<T&>(f).Fields(v);
            return o;
        } else {
            engine::Json j;
            engine::FieldIO<T>::Write(f, j);
            return j;
        }
    }

    // Every field of a component.
    template <class C>
    engine::Json Fields(C& c) {
        engine::Json o = engine::Json::object();
        o["type"] = c.TypeName();
        FieldWriter v{*this, o};
        c.Fields(v);
        return o;
    }

private:
    template <class T>
    struct IsRef : std::false_type {};
    template <class T>
    struct IsRef<engine::Ref<T>> : std::true_type {};
    template <class T>
    struct IsVector : std::false_type {};
    template <class T>
    struct IsVector<std::vector<T>> : std::true_type {};

    struct FieldWriter {
        TemplateWriter& w;
        engine::Json& out;
        template <class T>
        void operator()(const char* name, T& f) {
            out[name] = w.Value(f);
        }
    };

    std::string RefPath(const engine::Handled* h);
    std::string PathOf(const engine::Object& o);
    engine::Json WriteObject(const engine::Object& o);
    engine::Json WriteComponent(engine::Component& c);

    const engine::Object& root_;
    std::vector<std::string> errors_;
};
