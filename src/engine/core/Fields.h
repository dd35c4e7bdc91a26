/*
 * Passes a visitor through a type's Fields() list, and for each field the loading, inspecting and
 * copying visitors call the FieldIO specialisation of its type. Containers and records recurse
 * through FieldIO of their parts, so supporting a new field type means adding one specialisation
 * with Read, Write and Copy. Read reports a bad value through LoadContext::Error and returns
 * normally, so one load can gather several errors. Copy carries a CopyContext, which redirects
 * references to the copied objects.
 */
#pragma once
// Field visitors. Every component type (and every plain record it holds) lists its
// fields once:
//
//   template <class V> void Fields(V& v) { Base::Fields(v); v("speed", speed); v("target", target); }
//
// and that one list serves loading from JSON, copying (instantiate, with references
// inside the copy remapped to the copy) and the debug inspector.
//
// JSON forms: numbers, strings, booleans; [x, y, z] vectors; [r, g, b, a] colours;
// [x, y, z] Euler degrees (or [x, y, z, w]) for rotations; arrays for vectors;
// objects for records; {"ref": "path/to/object:Type"} for objects and components in
// the same file; {"asset": "resource/path"} for assets; null for none.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

using Json = nlohmann::json;
class Object;
class Component;

// Resolves references while a file is being loaded.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The object or component named by a {"ref"} value, or null with an error.
    virtual Handled* ResolveRef(const std::string& ref) = 0;
    // Only records the message; the caller goes on. With file "a.json", where "Root/Door:Lock" and
    // field "speed" the text starts "a.json: Root/Door:Lock.speed: ".
    void Error(const std::string& field, const std::string& message) {
        errors.push_back(file + ": " + where + (field.empty() ? "" : "." + field) + ": " + message);
    }
    std::string file;
    std::string where;  // "Object/Path:Type"
    std::vector<std::string> errors;
};

// Tells which copy stands for which original. remap must hold the copied objects before fields
// that refer to them are copied, or those references would still point at the originals.
class CopyContext {
public:
    std::unordered_map<const Handled*, Handled*> remap;
    Handled* Map(Handled* h) const {
        auto it = remap.find(h);
        // Something outside the copied set maps to itself, so a reference to it is kept.
        return it == remap.end() ? h : it->second;
    }
};

// Has no general definition, so visiting a field of an unsupported type with a visitor that uses
// FieldIO fails to compile instead of being skipped.
template <class T>
struct FieldIO;

// Tried with a visitor that does nothing, only to learn whether Fields() can be called; this is
// what selects the record form of FieldIO below.
template <class T>
concept HasFields = requires(T& t, struct NullVisitor& v) {
    t.Fields(v);
};

struct NullVisitor {
    template <class T>
    void operator()(const char*, T&) {}
};

// True for a type that declares a nested IsAssetType.
template <class T>
concept IsAsset = requires {
    typename T::IsAssetType;
};

struct LoadVisitor {
    const Json& j;
    LoadContext& ctx;
    // Filled as Fields() visits each name, so CheckUnknown gives a right answer only after that
    // visit.
    std::set<std::string> seen;
    template <class T>
    void operator()(const char* name, T& field) {
        seen.insert(name);
        auto it = j.find(name);
        // A field missing from the JSON keeps the value it had, which is how defaults in the class
        // survive a load.
        if (it == j.end()) return;
        std::string saved = ctx.where;
        FieldIO<T>::Read(*it, field, ctx, name);
    }
    // Keys that named no field.
    void CheckUnknown(const std::set<std::string>& allowed) {
        // Catches misspelt keys, which would otherwise leave a field at its default unnoticed.
        // allowed names further keys that are not to be reported.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!seen.count(it.key()) && !allowed.count(it.key())) ctx.Error(it.key(), "unknown field");
        }
    }
};

struct InspectVisitor {
    Json& out;
    template <class T>
    void operator()(const char* name, const T& field) {
        // out[name] creates the key if it is not there yet.
        FieldIO<T>::Write(field, out[name]);
    }
};

// Finds the field of a name: its address and type (null when there is none).
struct FieldAddressVisitor {
    std::string_view name;
    void* address = nullptr;
    const std::type_info* type = nullptr;
    template <class T>
    void operator()(const char* n, T& field) {
        // The first match wins, so if a base class lists its fields first, its field hides a later
        // one of the same name.
        if (address || name != n) return;
        address = &field;
        // The address has lost its type; compare this with the expected typeid before casting it
        // back.
        type = &typeid(T);
    }
};

// Visits dst's fields and copies each from the field at the same offset in src
// (same dynamic type).
struct CopyVisitor {
    const void* src;
    void* dst;
    CopyContext& ctx;
    template <class T>
    void operator()(const char*, T& dstField) {
        // The field's distance in bytes from the start of dst is applied to src: a field 24 bytes
        // into dst is read 24 bytes into src. So both pointers must mark the start of the same
        // type, and Fields() may only pass members stored inside the object itself, not something
        // reached through a pointer.
        auto off = reinterpret_cast<char*>(&dstField) - static_cast<char*>(dst);
        const T& srcField = *reinterpret_cast<const T*>(static_cast<const char*>(src) + off);
        FieldIO<T>::Copy(srcField, dstField, ctx);
    }
};

template <class T>
void LoadRecord(const Json& j, T& rec, LoadContext& ctx) {
    LoadVisitor v{j, ctx, {}};
    rec.Fields(v);
    // No further keys are allowed: in a plain record each key must name a field.
    v.CheckUnknown({});
}

namespace detail {
bool ReadFloats(const Json& j, float* out, int n, LoadContext& ctx, const std::string& name);
template <class T>
bool ReadNumber(const Json& j, T& out, LoadContext& ctx, const std::string& name) {
    if (j.is_number()) {
        // Converts to the field's type, so 2.7 read into an int gives 2.
        out = j.get<T>();
        return true;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) {
            out = j.get<bool>();
            return true;
        }
    }
    ctx.Error(name, "expected a number");
    return false;
}
}  // namespace detail

// Arithmetic and enums.
template <class T>
requires(std::is_arithmetic_v<T> || std::is_enum_v<T>) struct FieldIO<T> {
    static void Read(const Json& j, T& f, LoadContext& ctx, const std::string& name) {
        // bool counts as arithmetic, so it is picked out before the number branch; besides true
        // and false it takes integers, with 0 as false and 1 as true.
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean())
                f = j.get<bool>();
            else if (j.is_number_integer())
                f = j.get<int>() != 0;
            else
                ctx.Error(name, "expected a boolean");
        } else if constexpr (std::is_enum_v<T>) {
            // Enumerations are stored by number, so reordering enumerators that have no fixed
            // values changes what existing files mean.
            if (j.is_number_integer())
                f = static_cast<T>(j.get<int64_t>());
            else
                ctx.Error(name, "expected an integer (enumeration)");
        } else {
            detail::ReadNumber(j, f, ctx, name);
        }
    }
    static void Write(const T& f, Json& j) {
        if constexpr (std::is_enum_v<T>)
            j = static_cast<int64_t>(f);
        else
            j = f;
    }
    static void Copy(const T& s, T& d, CopyContext&) { d = s; }
};

template <>
struct FieldIO<std::string> {
    // null gives an empty string, while a value of another type is reported and leaves the field
    // alone.
    static void Read(const Json& j, std::string& f, LoadContext& ctx, const std::string& name) {
        if (j.is_string())
            f = j.get<std::string>();
        else if (j.is_null())
            f.clear();
        else
            ctx.Error(name, "expected a string");
    }
    static void Write(const std::string& f, Json& j) { j = f; }
    static void Copy(const std::string& s, std::string& d, CopyContext&) { d = s; }
};

// Treats the value as N floats in a row, so it fits only types that consist of exactly N float
// members in the order of the JSON array. Reading goes straight into the field, without a local
// array between.
#define DG_FLOAT_ARRAY_IO(Type, N)                                                            \
    template <>                                                                               \
    struct FieldIO<Type> {                                                                    \
        static void Read(const Json& j, Type& f, LoadContext& ctx, const std::string& name) { \
            detail::ReadFloats(j, reinterpret_cast<float*>(&f), N, ctx, name);                \
        }                                                                                     \
        static void Write(const Type& f, Json& j) {                                           \
            const float* p = reinterpret_cast<const float*>(&f);                              \
            j = Json::array();                                                                \
            for (int i = 0; i < N; i++) j.push_back(p[i]);                                    \
        }                                                                                     \
        static void Copy(const Type& s, Type& d, CopyContext&) { d = s; }                     \
    };
DG_FLOAT_ARRAY_IO(Vec2, 2)
DG_FLOAT_ARRAY_IO(Vec3, 3)
DG_FLOAT_ARRAY_IO(Vec4, 4)
#undef DG_FLOAT_ARRAY_IO

template <>
struct FieldIO<Color> {
    static void Read(const Json& j, Color& f, LoadContext& ctx, const std::string& name);
    // Writes the four-number form, so alpha is kept when the value is read back.
    static void Write(const Color& f, Json& j) { j = {f.r, f.g, f.b, f.a}; }
    static void Copy(const Color& s, Color& d, CopyContext&) { d = s; }
};

template <>
struct FieldIO<Quat> {
    static void Read(const Json& j, Quat& f, LoadContext& ctx, const std::string& name);
    // Writes three angles, the form that Read turns back through Quat::Euler.
    static void Write(const Quat& f, Json& j) {
        Vec3 e = f.EulerAngles();
        j = {e.x, e.y, e.z};
    }
    static void Copy(const Quat& s, Quat& d, CopyContext&) { d = s; }
};

template <class T>
struct FieldIO<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& f, LoadContext& ctx, const std::string& name) {
        if (j.is_null()) {
            f.clear();
            return;
        }
        if (!j.is_array()) {
            ctx.Error(name, "expected an array");
            return;
        }
        // Clearing before the resize makes every element new, so a key missing from an element's
        // record gives the default and not a value left from an earlier list.
        f.clear();
        f.resize(j.size());
        // A bad element is reported under its index, such as "points[2]", and keeps its place, so
        // the elements after it do not shift.
        for (size_t i = 0; i < j.size(); i++)
            FieldIO<T>::Read(j[i], f[i], ctx, name + "[" + std::to_string(i) + "]");
    }
    static void Write(const std::vector<T>& f, Json& j) {
        j = Json::array();
        for (auto& e : f) {
            Json x;
            FieldIO<T>::Write(e, x);
            j.push_back(std::move(x));
        }
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, CopyContext& ctx) {
        d.clear();
        d.resize(s.size());
        // Goes element by element, since assigning the whole vector would leave references inside
        // it pointing at the originals.
        for (size_t i = 0; i < s.size(); i++) FieldIO<T>::Copy(s[i], d[i], ctx);
    }
};

template <class T>
struct FieldIO<std::map<std::string, T>> {
    static void Read(const Json& j, std::map<std::string, T>& f, LoadContext& ctx, const std::string& name) {
        if (!j.is_object()) {
            ctx.Error(name, "expected an object");
            return;
        }
        f.clear();
        // f[key] creates the entry before its value is read, so a bad value still leaves an entry
        // with a default in the map.
        for (auto it = j.begin(); it != j.end(); ++it)
            FieldIO<T>::Read(it.value(), f[it.key()], ctx, name + "." + it.key());
    }
    static void Write(const std::map<std::string, T>& f, Json& j) {
        j = Json::object();
        for (auto& [k, v] : f) FieldIO<T>::Write(v, j[k]);
    }
    static void Copy(const std::map<std::string, T>& s, std::map<std::string, T>& d, CopyContext& ctx) {
        d.clear();
        // Copies each value through FieldIO for the sake of the references inside it, as the
        // vector form does.
        for (auto& [k, v] : s) FieldIO<T>::Copy(v, d[k], ctx);
    }
};

// Plain records with their own Fields().
template <class T>
requires(HasFields<T> && !std::is_base_of_v<Handled, T>) struct FieldIO<T> {
    static void Read(const Json& j, T& f, LoadContext& ctx, const std::string& name) {
        if (!j.is_object()) {
            ctx.Error(name, "expected an object");
            return;
        }
        std::string saved = ctx.where;
        // Extends the place for errors inside the record: where "Root:Bag" and name "items[2]"
        // make a bad "count" appear as "Root:Bag.items[2].count". It is put back afterwards, or
        // the errors of later fields would carry this path.
        ctx.where += "." + name;
        LoadRecord(j, f, ctx);
        ctx.where = saved;
    }
    static void Write(const T& f, Json& j) {
        j = Json::object();
        InspectVisitor v{j};
        // Fields() is not const because the same list serves loading; InspectVisitor takes each
        // field as const, so the cast changes nothing.
        const_cast<T&>(f).Fields(v);
    }
    static void Copy(const T& s, T& d, CopyContext& ctx) {
        CopyVisitor v{&s, &d, ctx};
        d.Fields(v);
    }
};

// References to objects and components.
template <class T>
struct FieldIO<Ref<T>> {
    static void Read(const Json& j, Ref<T>& f, LoadContext& ctx, const std::string& name) {
        if (j.is_null()) {
            f.Reset();
            return;
        }
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
            ctx.Error(name, "expected {\"ref\": \"path:Type\"}");
            return;
        }
        Handled* h = ctx.ResolveRef(j["ref"].get<std::string>());
        if (!h) {
            ctx.Error(name, "no object at \"" + j["ref"].get<std::string>() + "\"");
            return;
        }
        // The path may name something of another kind; then the error is recorded and the field
        // keeps its old reference.
        T* t = dynamic_cast<T*>(h);
        if (!t) {
            ctx.Error(name, "\"" + j["ref"].get<std::string>() + "\" is not of the field's type");
            return;
        }
        f = Ref<T>(t);
    }
    static void Write(const Ref<T>& f, Json& j);
    static void Copy(const Ref<T>& s, Ref<T>& d, CopyContext& ctx) {
        // A reference to something destroyed reads null, so the copy gets an empty one.
        T* t = s.Get();
        // If the target was copied along, the new reference goes to its copy, otherwise to the
        // same target. Map returns a plain Handled, hence the cast back to T.
        d = t ? Ref<T>(dynamic_cast<T*>(ctx.Map(t))) : Ref<T>();
    }
};

std::string DescribeHandled(const Handled* h);
template <class T>
void FieldIO<Ref<T>>::Write(const Ref<T>& f, Json& j) {
    T* t = f.Get();
    // Writes the same {"ref": ...} form that Read accepts, or null for an empty reference.
    j = t ? Json{{"ref", DescribeHandled(t)}} : Json(nullptr);
}

// Assets, shared.
template <class A>
struct FieldIO<std::shared_ptr<A>> {
    static void Read(const Json& j, std::shared_ptr<A>& f, LoadContext& ctx, const std::string& name);
    static void Write(const std::shared_ptr<A>& f, Json& j) {
        if (f)
            j = Json{{"asset", f->resourcePath}};
        else
            j = nullptr;
    }
    // Copies the pointer only: original and copy share one asset, which lives until its last
    // holder lets go.
    static void Copy(const std::shared_ptr<A>& s, std::shared_ptr<A>& d, CopyContext&) { d = s; }
};

}  // namespace engine

#include "engine/core/Resources.h"

namespace engine {
// Defined down here because the body calls Resources::Load, which needs the include above; the
// specialisation itself only declares it.
template <class A>
void FieldIO<std::shared_ptr<A>>::Read(const Json& j, std::shared_ptr<A>& f, LoadContext& ctx,
                                       const std::string& name) {
    if (j.is_null()) {
        f.reset();
        return;
    }
    if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) {
        ctx.Error(name, "expected {\"asset\": \"path\"}");
        return;
    }
    std::string path = j["asset"].get<std::string>();
    // Assigned before the check, so a failed load leaves the field null, whereas a value of the
    // wrong form leaves it unchanged.
    f = Resources::Load<A>(path);
    if (!f) ctx.Error(name, "asset \"" + path + "\" could not be loaded");
}
}  // namespace engine
