/*
 * Binds a text such as "Arm:Transform.localPosition.x" to a field of a live object and writes
 * animated values into it. Parse splits the text and settles what can be known without a scene;
 * Resolve finds the object and component and keeps references to them; Write resolves first and
 * then stores the values. For components the kind of field is learned from the JSON their type
 * produces, and values go straight to memory where possible, otherwise through the type's load
 * function.
 */
#include "engine/anim/AnimatedProperty.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// Field loads while animating resolve no references.
class NoRefContext : public LoadContext {
public:
    Handled* ResolveRef(const std::string&) override { return nullptr; }
};

// Position and colour letters share the indices, so "y" and "g" both give 1; anything else gives
// -1.
int ComponentIndex(const std::string& c) {
    static const char* names[4][2] = {{"x", "r"}, {"y", "g"}, {"z", "b"}, {"w", "a"}};
    for (int i = 0; i < 4; i++)
        if (c == names[i][0] || c == names[i][1]) return i;
    return -1;
}

}  // namespace

bool AnimatedProperty::Parse(const std::string& text, AnimatedProperty& out, std::string& error) {
    // Clears whatever an earlier parse or resolve left in the output.
    out = AnimatedProperty();
    out.text_ = text;
    std::string rest = text;
    // The last colon separates the path, so the path itself may contain colons. Without one the
    // path stays empty, which means the root object.
    auto colon = text.rfind(':');
    if (colon != std::string::npos) {
        out.path_ = text.substr(0, colon);
        rest = text.substr(colon + 1);
    }
    auto dot = rest.find('.');
    // Refuses a missing, leading or trailing dot, as in "Transform", ".active" or "Transform.".
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
        error = "expected \"path:Type.field\"";
        return false;
    }
    out.type_ = rest.substr(0, dot);
    out.field_ = rest.substr(dot + 1);
    // A second dot picks one component: "localPosition.x" becomes field "localPosition" with
    // component 0.
    auto dot2 = out.field_.find('.');
    if (dot2 != std::string::npos) {
        std::string c = out.field_.substr(dot2 + 1);
        out.field_ = out.field_.substr(0, dot2);
        out.component_ = ComponentIndex(c);
        if (out.component_ < 0 || out.field_.empty()) {
            error = "unknown component \"" + c + "\" (x, y, z, w or r, g, b, a)";
            return false;
        }
    }
    if (out.type_ == "Transform") {
        out.target_ = Target::Transform;
        if (out.field_ != "localPosition" && out.field_ != "localRotation" && out.field_ != "localScale") {
            error = "a Transform animates localPosition, localRotation or localScale";
            return false;
        }
        // Index 3, from "w" or "a", passes the general check above but does not exist on a
        // three-part vector.
        if (out.component_ > 2) {
            error = "a Transform field has three components";
            return false;
        }
        out.transformField_ = out.field_ == "localPosition" ? TransformField::Position
                              : out.field_ == "localScale"  ? TransformField::Scale
                                                            : TransformField::Rotation;
        out.kind_ = Kind::Vector;
        // The number of values Write takes from the front of its input: one for a single
        // component, three for the whole vector.
        out.count_ = out.component_ >= 0 ? 1 : 3;
    } else if (out.type_ == "Object") {
        out.target_ = Target::Object;
        if (out.field_ != "active" || out.component_ >= 0) {
            error = "an Object animates only \"active\"";
            return false;
        }
        out.kind_ = Kind::Bool;
        out.count_ = 1;
    }
    // For any other type name, kind and count are not settled here; ResolveComponent finds them on
    // the live component.
    return true;
}

// Only the first failure is logged, since a lookup that fails is tried again on each Write and
// would otherwise fill the log.
void AnimatedProperty::Fail(Object* root, const std::string& why) {
    if (reported_) return;
    reported_ = true;
    Log::Error("[Animator] " + (root ? root->Path() : std::string("?")) + ": property \"" + text_ +
               "\": " + why);
}

bool AnimatedProperty::ResolveComponent(Object* o) {
    // Dropped first, so that a failed or indirect binding cannot leave an address inside an
    // earlier component.
    fieldAddress_ = nullptr;
    Component* found = nullptr;
    // With several components of the same type on the object, the first one is animated.
    for (auto& c : o->components())
        if (type_ == c->TypeName()) {
            found = c.get();
            break;
        }
    if (!found) {
        Fail(o, "no " + type_ + " on the object");
        return false;
    }
    const ComponentType* t = TypeRegistry::Find(type_);
    if (!t || !t->inspect || !t->load) {
        Fail(o, "type " + type_ + " is not registered");
        return false;
    }
    // The current value of the field, as JSON, tells which kind of data it holds.
    Json all;
    t->inspect(found, all);
    auto it = all.find(field_);
    if (it == all.end()) {
        Fail(o, type_ + " has no field \"" + field_ + "\"");
        return false;
    }
    int n = 0;
    // The order matters: is_number is also true for integers, so they must be tested before floats
    // or they would be written with fractions.
    if (it->is_boolean()) {
        kind_ = Kind::Bool;
        n = 1;
    } else if (it->is_number_integer()) {
        kind_ = Kind::Int;
        n = 1;
    } else if (it->is_number()) {
        kind_ = Kind::Float;
        n = 1;
    } else if (it->is_array() && it->size() >= 2 && it->size() <= 4) {
        // Arrays count as vectors only with two to four entries, all of them numbers.
        for (auto& x : *it)
            if (!x.is_number()) {
                Fail(o, "field \"" + field_ + "\" cannot be animated");
                return false;
            }
        kind_ = Kind::Vector;
        n = static_cast<int>(it->size());
    } else {
        Fail(o, "field \"" + field_ + "\" cannot be animated");
        return false;
    }
    // A component needs a vector long enough to hold it: "z" is index 2 and is refused on a field
    // of two.
    if (component_ >= 0 && (kind_ != Kind::Vector || component_ >= n)) {
        Fail(o, "field \"" + field_ + "\" has no such component");
        return false;
    }
    // A single component takes one value and is treated as a float, although the field behind it
    // stays an array.
    count_ = component_ >= 0 ? 1 : n;
    if (component_ >= 0) kind_ = Kind::Float;
    // Set only after all checks have passed, so a failed attempt leaves no component bound.
    componentRef_ = Ref<Component>(found);
    componentType_ = t;
    // A direct address is used only for a whole field whose C++ type is exactly float, int or
    // bool. Others, such as vectors and single components, go through JSON in Write.
    if (component_ < 0 && t->fieldAddress) {
        const std::type_info* type = nullptr;
        void* address = t->fieldAddress(found, field_, type);
        const bool plain = type && ((kind_ == Kind::Float && *type == typeid(float)) ||
                                    (kind_ == Kind::Int && *type == typeid(int)) ||
                                    (kind_ == Kind::Bool && *type == typeid(bool)));
        if (plain) fieldAddress_ = address;
    }
    return true;
}

// Returns how many values Write will use, or 0 when there is nothing to write to. Found references
// are reused, and the path is searched again once the object is gone.
int AnimatedProperty::Resolve(Object* root) {
    if (!root || broken_) return 0;
    Object* o = object_.Get();
    if (!o) {
        if (path_.empty()) {
            o = root;
        } else {
            Transform* t = root->transform().Find(path_);
            if (!t) {
                Fail(root, "no object \"" + path_ + "\"");
                return 0;
            }
            o = t->gameObject();
        }
        object_ = Ref<Object>(o);
        // A component bound earlier belonged to the previous object, so it must be looked up
        // again.
        componentRef_.Reset();
    }
    if (target_ == Target::Component && !componentRef_.Get() && !ResolveComponent(o)) {
        // Forgets the object too, so the next call starts again from the path.
        object_.Reset();
        return 0;
    }
    return count_;
}

// The input must hold at least as many values as Resolve returns, since they are read without a
// check.
void AnimatedProperty::Write(Object* root, const Values& v) {
    if (Resolve(root) == 0) return;
    Object* o = object_.Get();
    switch (target_) {
        case Target::Object:
            // Curve values become a switch at one half: 0.4 turns the object off, 0.5 turns it on.
            o->SetActive(v[0] >= 0.5f);
            return;
        case Target::Transform: {
            Transform& t = o->transform();
            const Vec3 cur = transformField_ == TransformField::Position ? t.localPosition()
                             : transformField_ == TransformField::Scale  ? t.localScale()
                                                                         : t.localEulerAngles();
            // A single component starts from the current vector so the other axes stay: (1, 2, 3)
            // with component 1 and value 5 gives (1, 5, 3).
            Vec3 val = component_ >= 0 ? cur : Vec3{v[0], v[1], v[2]};
            if (component_ >= 0) val[component_] = v[0];
            // A clip held at its end writes the same value frame after frame; a position or
            // scale it already has changes nothing (a rotation is rebuilt from its angles, so
            // it is always written).
            const bool same = val.x == cur.x && val.y == cur.y && val.z == cur.z;
            if (transformField_ == TransformField::Position) {
                if (!same) t.SetLocalPosition(val);
            } else if (transformField_ == TransformField::Scale) {
                if (!same) t.SetLocalScale(val);
            } else {
                t.SetLocalEulerAngles(val);
            }
            return;
        }
        case Target::Component:
            break;
    }
    // Not null here, because Resolve has just checked or bound it.
    Component* c = componentRef_.Get();
    if (fieldAddress_) {
        // As the field's own load would set it from the value below.
        if (kind_ == Kind::Bool)
            *static_cast<bool*>(fieldAddress_) = v[0] >= 0.5f;
        else if (kind_ == Kind::Int)
            *static_cast<int*>(fieldAddress_) = static_cast<int>(static_cast<int64_t>(std::lround(v[0])));
        else
            *static_cast<float*>(fieldAddress_) = v[0];
        return;
    }
    const ComponentType* type = componentType_;
    Json value;
    if (component_ >= 0) {
        // The whole field is read afresh and one entry replaced, which leaves the other entries as
        // they are at this moment.
        Json all;
        type->inspect(c, all);
        value = all[field_];
        value[static_cast<size_t>(component_)] = v[0];
    } else if (kind_ == Kind::Bool) {
        value = v[0] >= 0.5f;
    } else if (kind_ == Kind::Int) {
        // Rounds to the nearest integer with halves away from zero: 2.5 becomes 3 and -2.5 becomes
        // -3.
        value = static_cast<int64_t>(std::lround(v[0]));
    } else if (kind_ == Kind::Float) {
        value = v[0];
    } else {
        value = Json::array();
        for (int i = 0; i < count_; i++) value.push_back(v[static_cast<size_t>(i)]);
    }
    // The document handed to load names the animated field alone.
    Json doc = Json::object();
    doc[field_] = std::move(value);
    NoRefContext ctx;
    ctx.file = "animation";
    ctx.where = c->DebugName();
    type->load(c, doc, ctx);
    // Unlike a failed lookup, a value refused by load ends the binding: with broken_ set, Resolve
    // returns 0 and nothing more is written.
    if (!ctx.errors.empty()) {
        Fail(o, ctx.errors.front());
        broken_ = true;
    }
}

}  // namespace engine
