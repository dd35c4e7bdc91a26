/*
 * Turns JSON descriptions into trees of objects and components, and clones existing trees. Both
 * jobs take two passes: the whole tree is made first and component fields are filled afterwards,
 * because a field may refer to something made later. When building, ctx_ carries the errors and
 * the path table from Create to LoadFields, while comps_ carries raw pointers to the components
 * and their JSON. The created trees and the JSON must therefore stay alive and in place until
 * LoadFields has run.
 */
#include "engine/core/ObjectBuilder.h"

#include <set>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// Takes three Euler angles or four quaternion numbers; the latter are normalised, so [0, 0, 0, 2]
// becomes (0, 0, 0, 1). q is written only on success.
bool ReadRotation(const Json& j, Quat& q) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    for (auto& v : j)
        if (!v.is_number()) return false;
    if (j.size() == 3)
        q = Quat::Euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    else
        q = Quat{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}.Normalized();
    return true;
}

bool ReadVec3(const Json& j, Vec3& v) {
    if (!j.is_array() || j.size() != 3) return false;
    for (auto& x : j)
        if (!x.is_number()) return false;
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

}  // namespace

// Splits at the last colon. With holderTop "Car", "Wheel:Collider" looks up "Car/Wheel", then
// "Wheel", and returns the first component there whose TypeName is "Collider". ":Collider" looks
// on "Car" itself, and "Wheel" without a colon returns the object.
Handled* ObjectBuilder::Context::ResolveRef(const std::string& ref) {
    std::string path = ref, type;
    auto colon = ref.rfind(':');
    if (colon != std::string::npos) {
        path = ref.substr(0, colon);
        type = ref.substr(colon + 1);
    }
    Object* o = nullptr;
    if (!holderTop.empty()) {
        auto it = paths.find(path.empty() ? holderTop : holderTop + "/" + path);
        if (it != paths.end()) o = it->second;
    }
    if (!o) {
        auto it = paths.find(path);
        if (it != paths.end()) o = it->second;
    }
    if (!o) return nullptr;
    if (type.empty()) return o;
    for (auto& c : o->components())
        if (type == c->TypeName()) return c.get();
    // A missing component does not reopen the search: once an object is found under the holder,
    // the file-level path is not tried.
    return nullptr;
}

ObjectBuilder::ObjectBuilder(std::string fileName) { ctx_.file = std::move(fileName); }

std::unique_ptr<Object> ObjectBuilder::Create(const Json& d) {
    auto o = Create(d, "", "");
    // The tree was linked up here directly, not through AdoptChild.
    if (o) o->RefreshActiveInHierarchy(true);
    return o;
}

std::unique_ptr<Object> ObjectBuilder::Create(const Json& d, const std::string& parentPath,
                                              const std::string& top) {
    if (!d.is_object()) {
        ctx_.errors.push_back(ctx_.file + ": an object entry is not a JSON object");
        return nullptr;
    }
    static const std::set<std::string> known = {"name",      "active",     "tag",     "layer",
                                                "transform", "components", "children"};
    // A name of another kind is an error below; it must not throw here.
    std::string name = d.contains("name") && d["name"].is_string() ? d["name"].get<std::string>() : "Object";
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx_.where = path;
    for (auto it = d.begin(); it != d.end(); ++it)
        if (!known.count(it.key())) ctx_.Error(it.key(), "unknown object key");
    if (d.contains("name") && !d["name"].is_string()) ctx_.Error("name", "expected a string");
    auto o = std::make_unique<Object>(name);
    // The first object with a path keeps it. With two children named "Wheel", a reference to
    // "Car/Wheel" gets the one listed first; the second is still built.
    if (!ctx_.paths.count(path)) ctx_.paths[path] = o.get();
    // An empty top marks the outermost call, whose own path is then passed down unchanged: "Car",
    // "Car/Wheel" and "Car/Wheel/Rim" all get "Car".
    std::string myTop = top.empty() ? path : top;
    if (d.contains("active")) {
        if (d["active"].is_boolean())
            o->active_ = d["active"].get<bool>();
        else
            ctx_.Error("active", "expected a boolean");
    }
    if (d.contains("tag") && d["tag"].is_string()) o->tag_ = d["tag"].get<std::string>();
    if (d.contains("layer") && d["layer"].is_number_integer()) o->layer = d["layer"].get<int>();
    if (d.contains("transform")) ReadTransform(d["transform"], *o);
    if (d.contains("components")) CreateComponents(d["components"], *o, myTop);
    // Children go last because each nested Create overwrites ctx_.where, which must name this
    // object while its own keys are read.
    if (d.contains("children")) {
        const Json& ch = d["children"];
        if (!ch.is_array())
            ctx_.Error("children", "expected an array");
        else {
            for (auto& cd : ch) {
                auto c = Create(cd, path, myTop);
                // A null child has already recorded its error; its siblings are still built.
                if (!c) continue;
                c->parent_ = o.get();
                o->children_.push_back(std::move(c));
            }
        }
    }
    return o;
}

// A bad or unknown key is reported and the others still apply. The readers leave v and q alone on
// failure, and the object then keeps the value it had.
void ObjectBuilder::ReadTransform(const Json& t, Object& o) {
    if (!t.is_object()) {
        ctx_.Error("transform", "expected an object");
        return;
    }
    Vec3 v;
    Quat q;
    for (auto it = t.begin(); it != t.end(); ++it) {
        const std::string& k = it.key();
        if (k == "position") {
            if (ReadVec3(*it, v))
                o.transform_.localPosition_ = v;
            else
                ctx_.Error("transform.position", "expected [x, y, z]");
        } else if (k == "rotation") {
            if (ReadRotation(*it, q))
                o.transform_.localRotation_ = q;
            else
                ctx_.Error("transform.rotation", "expected [x, y, z] degrees or [x, y, z, w]");
        } else if (k == "scale") {
            if (ReadVec3(*it, v))
                o.transform_.localScale_ = v;
            else
                ctx_.Error("transform.scale", "expected [x, y, z]");
        } else {
            ctx_.Error("transform." + k, "unknown transform key");
        }
    }
}

void ObjectBuilder::CreateComponents(const Json& cs, Object& o, const std::string& top) {
    if (!cs.is_array()) {
        ctx_.Error("components", "expected an array");
        return;
    }
    for (auto& cd : cs) {
        if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string()) {
            ctx_.Error("components", "a component needs a \"type\"");
            continue;
        }
        std::string type = cd["type"].get<std::string>();
        const ComponentType* t = TypeRegistry::Find(type);
        if (!t) {
            ctx_.Error("components", "unknown component type \"" + type + "\"");
            continue;
        }
        auto c = t->create();
        c->owner_ = &o;
        c->bornFrame_ = Time::frameCount();
        if (cd.contains("enabled")) {
            if (cd["enabled"].is_boolean())
                c->enabled_ = cd["enabled"].get<bool>();
            else
                ctx_.Error(type + ".enabled", "expected a boolean");
        }
        // The entry points into the caller's JSON rather than at a copy. The component pointer is
        // taken before the move below empties c, and stays valid because only ownership moves, not
        // the component.
        comps_.push_back({c.get(), &cd, top});
        o.components_.push_back(std::move(c));
        o.ComponentsChanged();
    }
}

// Call after the last Create, when the path table is complete, so that references to later objects
// resolve. comps_ is not cleared, so a second call loads the same descriptions again.
void ObjectBuilder::LoadFields() {
    for (auto& p : comps_) {
        // ResolveRef reads holderTop, so it has to match the component about to load.
        ctx_.holderTop = p.top;
        ctx_.where = p.c->gameObject()->Path() + ":" + p.c->TypeName();
        const ComponentType* t = TypeRegistry::Find(p.c->TypeName());
        if (t && t->load) t->load(p.c, *p.desc, ctx_);
    }
}

void ObjectBuilder::LogErrors() const { LogErrors(ctx_.errors); }

void ObjectBuilder::LogErrors(const std::vector<std::string>& errors) {
    for (auto& e : errors) Log::Error("[Scene] " + e);
}

// Copies the shape of the tree and leaves component fields to CopyTree. ctx.remap maps each copied
// object and component to its counterpart, and pairs lists the components whose fields are still
// to be copied.
std::unique_ptr<Object> ObjectBuilder::CloneTree(const Object& src, CopyContext& ctx,
                                                 std::vector<std::pair<const Component*, Component*>>& pairs,
                                                 bool exactPose) {
    auto o = std::make_unique<Object>(src.name());
    o->SetTag(src.tag());
    o->layer = src.layer;
    ctx.remap[&src] = o.get();
    auto& t = o->transform();
    if (exactPose) {
        t.localPosition_ = src.transform_.localPosition_;
        t.localRotation_ = src.transform_.localRotation_;
        t.localScale_ = src.transform_.localScale_;
    } else {
        t.SetLocalPositionAndRotation(src.transform().localPosition(), src.transform().localRotation());
        t.SetLocalScale(src.transform().localScale());
    }
    for (auto& c : src.components()) {
        // A part skipped here gets neither a remap entry nor a pair.
        if (c->destroyed()) continue;
        const ComponentType* type = TypeRegistry::Find(c->TypeName());
        if (!type) {
            Log::Error(std::string("[Object] cannot copy unregistered component type ") + c->TypeName());
            continue;
        }
        auto copy = type->create();
        ctx.remap[c.get()] = copy.get();
        pairs.push_back({c.get(), copy.get()});
        copy->owner_ = o.get();
        copy->enabled_ = c->enabled();
        copy->bornFrame_ = Time::frameCount();
        o->components_.push_back(std::move(copy));
        o->ComponentsChanged();
    }
    for (auto& ch : src.children()) {
        if (ch->destroyed()) continue;
        auto cc = CloneTree(*ch, ctx, pairs, exactPose);
        cc->parent_ = o.get();
        o->children_.push_back(std::move(cc));
    }
    // Only the object's own flag is copied; the state that depends on parents is refreshed by
    // CopyTree once the tree is linked.
    o->active_ = src.activeSelf();
    return o;
}

std::unique_ptr<Object> ObjectBuilder::Copy(const Object& original) { return CopyTree(original, false); }

std::unique_ptr<Object> ObjectBuilder::Instance(const Object& prepared) { return CopyTree(prepared, true); }

std::unique_ptr<Object> ObjectBuilder::CopyTree(const Object& original, bool exactPose) {
    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto root = CloneTree(original, ctx, pairs, exactPose);
    // Fields are copied once the whole tree exists, so references can be remapped.
    for (auto& [s, d] : pairs) {
        const ComponentType* type = TypeRegistry::Find(s->TypeName());
        if (type && type->copy) type->copy(s, d, ctx);
    }
    // Cloning a clone adds another suffix: "Crate(Clone)" becomes "Crate(Clone)(Clone)".
    root->SetName(root->name() + "(Clone)");
    root->RefreshActiveInHierarchy(true);
    return root;
}

}  // namespace engine
