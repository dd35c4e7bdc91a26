/*
 * Reads colours and rotations, which have more than one JSON form, and builds the path text that
 * references are written as. The array forms are chosen by length and read into a local array, and
 * the field is assigned only if ReadFloats succeeds, so a bad array leaves it as it was.
 */
#include "engine/core/Fields.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
namespace detail {
// Elements before a bad one are already in out when this returns false; a caller that wants all or
// nothing passes a local array.
bool ReadFloats(const Json& j, float* out, int n, LoadContext& ctx, const std::string& name) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        ctx.Error(name, "expected an array of " + std::to_string(n) + " numbers");
        return false;
    }
    for (int i = 0; i < n; i++) {
        if (!j[static_cast<size_t>(i)].is_number()) {
            ctx.Error(name, "expected numbers");
            return false;
        }
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
}
}  // namespace detail

void FieldIO<Color>::Read(const Json& j, Color& f, LoadContext& ctx, const std::string& name) {
    if (j.is_string()) {
        if (!Color::TryParseHtml(j.get<std::string>().c_str(), f))
            ctx.Error(name, "expected \"#RRGGBB[AA]\"");
        return;
    }
    // Three numbers mean an opaque colour. Any other length falls through to the four-number read,
    // which reports a wrong count.
    if (j.is_array() && j.size() == 3) {
        float v[3];
        if (detail::ReadFloats(j, v, 3, ctx, name)) f = {v[0], v[1], v[2], 1.0f};
        return;
    }
    float v[4];
    if (detail::ReadFloats(j, v, 4, ctx, name)) f = {v[0], v[1], v[2], v[3]};
}

void FieldIO<Quat>::Read(const Json& j, Quat& f, LoadContext& ctx, const std::string& name) {
    if (j.is_array() && j.size() == 3) {
        float v[3];
        if (detail::ReadFloats(j, v, 3, ctx, name)) f = Quat::Euler(v[0], v[1], v[2]);
        return;
    }
    float v[4];
    // Four typed numbers need not have unit length: 0, 0, 0, 2 becomes 0, 0, 0, 1.
    if (detail::ReadFloats(j, v, 4, ctx, name)) f = Quat{v[0], v[1], v[2], v[3]}.Normalized();
}

std::string DescribeHandled(const Handled* h) {
    if (auto* o = dynamic_cast<const Object*>(h)) return o->Path();
    // Gives the "path:Type" form of a reference; the component must have an owner.
    if (auto* c = dynamic_cast<const Component*>(h)) return c->gameObject()->Path() + ":" + c->TypeName();
    return "?";
}

}  // namespace engine
