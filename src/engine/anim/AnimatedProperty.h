#pragma once
// One property an animation clip writes, named "path:Type.field" or
// "path:Type.field.c":
//  - path: the object, by "a/b" names below the animator's object; empty (or
//    no "path:" at all) for the animator's own object;
//  - Type "Transform": localPosition, localRotation (Euler degrees) or localScale;
//  - Type "Object": active (the object's active flag);
//  - any other Type: the first component of that registered type on the object,
//    whose field is set by name through the type's field visitor (the same
//    load path as scene files), so every number, boolean, vector, colour and
//    rotation field of every registered component can be animated;
//  - .c picks one component of a vector or colour field (x y z w or r g b a)
//    and leaves the others as they are.
// The target is found when first written and again whenever it has gone; a
// property that cannot be written is logged once per animator and skipped.
#include <array>
#include <string>

#include "engine/core/Handle.h"

namespace engine {

class Object;
class Component;
struct ComponentType;

class AnimatedProperty {
public:
    using Values = std::array<float, 4>;

    // Reads the name; false (with the reason) when it is malformed.
    static bool Parse(const std::string& text, AnimatedProperty& out, std::string& error);

    const std::string& text() const { return text_; }
    // Finds the target under root if needed. The number of values the property
    // takes (1 to 4), or 0 when it cannot be written now.
    int Resolve(Object* root);
    // Booleans, integers and active flags switch rather than blend.
    bool discrete() const { return kind_ == Kind::Bool || kind_ == Kind::Int; }
    // Writes Resolve(root) values.
    void Write(Object* root, const Values& v);
    // Logs a problem with this property, once.
    void Fail(Object* root, const std::string& why);

private:
    enum class Target { Transform, Object, Component };
    enum class Kind { Unknown, Float, Int, Bool, Vector };
    enum class TransformField { Position, Rotation, Scale };
    bool ResolveComponent(Object* o);

    std::string text_, path_, type_, field_;
    int component_ = -1;
    Target target_ = Target::Component;
    Kind kind_ = Kind::Unknown;
    TransformField transformField_ = TransformField::Position;
    int count_ = 0;
    Ref<Object> object_;
    Ref<Component> componentRef_;
    // A plain float, int or bool field of the resolved component, written in place (the
    // field visitor would be walked, and a document built, every frame otherwise).
    void* fieldAddress_ = nullptr;
    const ComponentType* componentType_ = nullptr;
    bool reported_ = false;
    bool broken_ = false;  // the field refused a value: it will again
};

}  // namespace engine
