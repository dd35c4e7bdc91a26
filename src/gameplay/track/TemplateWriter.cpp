/*
 * Turns the object tree under root_ into JSON, depth first: an object writes its components, then
 * its children. Component fields come back through Value, which asks RefPath for the path of a
 * reference. Trouble does not stop the walk but is added to errors_, so a caller has to look at
 * errors() after Write before using the result.
 */
#include "gameplay/track/TemplateWriter.h"

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/track/CurveRaceTrack.h"
#include "gameplay/track/JumpRaceTrack.h"
#include "gameplay/track/StraightRaceTrack.h"

using engine::Json;

Json TemplateWriter::Write() {
    // A second Write reports only its own errors.
    errors_.clear();
    return Json{{"objects", Json::array({WriteObject(root_)})}};
}

std::string TemplateWriter::PathOf(const engine::Object& o) {
    std::string path;
    // Climbs from the object to root_, so the root itself gives an empty path. Reaching an object
    // without a parent before root_ means the target lies outside the tree.
    for (const engine::Object* p = &o; p && p != &root_; p = p->parent()) {
        if (!p->parent()) {
            errors_.push_back("a reference to \"" + o.Path() + "\" leaves the template");
            return {};
        }
        // Names are put in front as the climb goes up: "Ramp" under "RunUp" is first "Ramp", then
        // "RunUp/Ramp".
        path = path.empty() ? p->name() : p->name() + "/" + path;
    }
    return path;
}

std::string TemplateWriter::RefPath(const engine::Handled* h) {
    if (const auto* o = dynamic_cast<const engine::Object*>(h)) return PathOf(*o);
    if (const auto* c = dynamic_cast<const engine::Component*>(h))
        return PathOf(*c->gameObject()) + ":" + c->TypeName();
    errors_.push_back("a reference to something that is neither an object nor a component");
    return {};
}

Json TemplateWriter::WriteComponent(engine::Component& c) {
    // Most derived first.
    if (auto* t = dynamic_cast<JumpRaceTrack*>(&c)) return Fields(*t);
    if (auto* t = dynamic_cast<CurveRaceTrack*>(&c)) return Fields(*t);
    if (auto* t = dynamic_cast<StraightRaceTrack*>(&c)) return Fields(*t);
    if (auto* t = dynamic_cast<engine::MeshRenderer*>(&c)) return Fields(*t);
    // An empty object is still returned, so the component keeps its place in the list.
    errors_.push_back(std::string("component type ") + c.TypeName() + " cannot be written");
    return Json::object();
}

Json TemplateWriter::WriteObject(const engine::Object& o) {
    Json j = Json::object();
    j["name"] = o.name();
    // Only what differs from the defaults is written: active, zero position, identity rotation,
    // unit scale, enabled.
    if (!o.activeSelf()) j["active"] = false;
    const engine::Transform& t = o.transform();
    Json tr = Json::object();
    if (t.localPosition() != engine::Vec3::Zero()) tr["position"] = Value(t.localPosition());
    if (t.localRotation() != engine::Quat::Identity()) tr["rotation"] = Value(t.localRotation());
    if (t.localScale() != engine::Vec3::One()) tr["scale"] = Value(t.localScale());
    if (!tr.empty()) j["transform"] = std::move(tr);
    Json comps = Json::array();
    for (const auto& c : o.components()) {
        Json cj = WriteComponent(*c);
        if (!c->enabled()) cj["enabled"] = false;
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    Json children = Json::array();
    for (const auto& ch : o.children()) children.push_back(WriteObject(*ch));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}
