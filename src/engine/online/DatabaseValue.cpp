/*
 * Converts JSON between the stored tree form and the form readers get. Text is checked for size,
 * parsed and passed to ToTree, which runs the recursive Tree helper; Tree sends numbers through
 * Number and stops the whole conversion at the first bad key or excess depth. ToOutput walks a
 * tree the other way and rebuilds arrays. Nothing is kept between calls.
 */
#include "engine/online/DatabaseValue.h"

#include <cmath>

#include "engine/data/SafeJson.h"
#include "engine/online/DatabaseOrder.h"
#include "engine/online/DatabasePath.h"

namespace engine::online {
namespace {

bool Tree(const Json& in, Json& out, int depth, std::string* error) {
    // The root is depth 0, so a value inside 32 nested containers passes and one inside 33 fails.
    // This also bounds the recursion.
    if (depth > DatabaseValue::kMaxDepth) {
        if (error) *error = "Invalid value: nested deeper than " + std::to_string(DatabaseValue::kMaxDepth);
        return false;
    }
    if (in.is_number()) {
        out = DatabaseValue::Number(in);
        return true;
    }
    if (in.is_array()) {
        // The result becomes an object only when a first non-null child is assigned, so [] and
        // [null] stay null and the parent drops them in turn. Places are kept: [null, 5] gives
        // {"1": 5}.
        out = Json(nullptr);
        for (size_t i = 0; i < in.size(); i++) {
            Json child;
            if (!Tree(in[i], child, depth + 1, error)) return false;
            if (!child.is_null()) out[std::to_string(i)] = std::move(child);
        }
        return true;
    }
    if (in.is_object()) {
        out = Json(nullptr);
        for (auto& [key, value] : in.items()) {
            if (std::string why = DatabasePath::KeyProblem(key); !why.empty()) {
                if (error) *error = "Invalid value: " + why;
                return false;
            }
            Json child;
            if (!Tree(value, child, depth + 1, error)) return false;
            if (!child.is_null()) out[key] = std::move(child);
        }
        return true;
    }
    out = in;  // null, boolean, string
    return true;
}

}  // namespace

Json DatabaseValue::Number(const Json& n) {
    // Tested first because is_number_integer is also true for unsigned numbers, and those above
    // the int64_t range would not survive get<int64_t>.
    if (n.is_number_unsigned()) {
        uint64_t v = n.get<uint64_t>();
        if (v <= uint64_t(kMaxExactInteger)) return Json(int64_t(v));
        return Json(double(v));
    }
    if (n.is_number_integer()) {
        int64_t v = n.get<int64_t>();
        if (v >= -kMaxExactInteger && v <= kMaxExactInteger) return Json(v);
        return Json(double(v));
    }
    double d = n.get<double>();
    // The range test has to come before the cast, since casting a double that int64_t cannot hold
    // is undefined. 3.0 becomes 3; 2.5 and 1e300 stay doubles.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= double(kMaxExactInteger))
        return Json(int64_t(d));
    return Json(d);
}

std::optional<Json> DatabaseValue::ToTree(const Json& value, std::string* error) {
    Json out;
    if (!Tree(value, out, 0, error)) return std::nullopt;
    return out;
}

std::optional<Json> DatabaseValue::FromJsonText(std::string_view text, std::string* error) {
    if (text.size() > kMaxTextBytes) {
        if (error) *error = "Invalid value: larger than " + std::to_string(kMaxTextBytes) + " bytes";
        return std::nullopt;
    }
    std::string why;
    auto parsed = SafeJson::Parse(text, &why, kMaxDepth + 1);
    if (!parsed) {
        if (error) *error = "Invalid JSON value: " + why;
        return std::nullopt;
    }
    return ToTree(*parsed, error);
}

Json DatabaseValue::ToOutput(const Json& tree) {
    if (!tree.is_object()) return tree;
    bool indices = !tree.empty();
    int64_t highest = -1;
    for (auto& [key, value] : tree.items()) {
        auto i = DatabaseOrder::IntegerKey(key);
        if (!i || *i < 0) {
            indices = false;
            break;
        }
        highest = std::max<int64_t>(highest, *i);
    }
    // Keys 0, 1 and 3 give 6 > 4 and read as an array with a null at 2; keys 0 and 3 give 4 > 4
    // and stay an object. The test also keeps one huge index from producing a huge array.
    if (indices && int64_t(tree.size()) * 2 > highest + 1) {
        Json out = Json::array();
        for (int64_t i = 0; i <= highest; i++) {
            auto it = tree.find(std::to_string(i));
            out.push_back(it == tree.end() ? Json(nullptr) : ToOutput(*it));
        }
        return out;
    }
    Json out = Json::object();
    for (auto& [key, value] : tree.items()) out[key] = ToOutput(value);
    return out;
}

}  // namespace engine::online
