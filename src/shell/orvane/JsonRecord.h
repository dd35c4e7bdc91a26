#pragma once
// The record-level JSON form of the game's plain records: one object whose keys are
// the record's fields in declaration order, no white space; strings as JSON strings,
// whole and real numbers as JSON numbers, booleans, nested records as objects, lists
// as arrays, an absent optional as null. It is the form of every maker service body,
// the garage saves and the bundle manifest, whose key order is part of the format.
//
// A record lists its fields once, as for the engine's field visitors:
//     template <class V> void Fields(V& v) { v("name", name); v("hash", hash); }
// A record that cannot carry the member (one owned elsewhere) gets a free function
// RecordFields(V&, T&) in its namespace instead.
//
// Reading takes any JSON object: keys that name no field are ignored, absent keys keep
// the record's defaults, a value of the wrong kind (or a whole number out of range)
// refuses the text. A whole number written as a real (1.0, 4.5e15) is taken up to 2^53. Parsing is
// depth-limited and never throws.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Orvane {

namespace detail {
struct FieldsProbe {
    template <class T>
    void operator()(const char*, T&) {}
};
template <class T>
concept HasMemberFields = requires(T& t, FieldsProbe& v) {
    t.Fields(v);
};
template <class T>
concept HasFreeFields = requires(T& t, FieldsProbe& v) {
    RecordFields(v, t);
};
template <class T>
concept IsRecord = HasMemberFields<T> || HasFreeFields<T>;
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

class JsonRecord {
public:
    using Json = nlohmann::ordered_json;

    template <class T>
    static Json ToJson(const T& record) {
        Json out = Json::object();
        Writer w{out};
        Visit(w, const_cast<T&>(record));
        return out;
    }

    template <class T>
    static std::string ToText(const T& record) {
        return Dump(ToJson(record));
    }

    // Depth-limited parse that never throws; nothing (with the reason) on bad text.
    static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
    // Compact text; invalid UTF-8 in a string becomes U+FFFD instead of failing.
    static std::string Dump(const Json& j);

    // False (with the first fault) when j is not an object of this record's shape; the
    // record may then be partly filled.
    template <class T>
    static bool FromJson(const Json& j, T& record, std::string* error = nullptr,
                         const std::string& path = "") {
        if (!j.is_object()) return Fail(error, path, "expected an object");
        Reader r{j, path, error};
        Visit(r, record);
        return r.ok;
    }

    template <class T>
    static std::optional<T> FromText(std::string_view text, std::string* error = nullptr) {
        auto j = Parse(text, error);
        if (!j) return std::nullopt;
        T record{};
        if (!FromJson(*j, record, error)) return std::nullopt;
        return record;
    }

    template <class T>
    static Json Encode(const T& v) {
        if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool>) {
            return Json(v);
        } else if constexpr (std::is_enum_v<T>) {
            return Json(static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::is_arithmetic_v<T>) {
            return Json(v);
        } else if constexpr (detail::IsOptional<T>::value) {
            return v ? Encode(*v) : Json(nullptr);
        } else if constexpr (detail::IsVector<T>::value) {
            Json a = Json::array();
            for (const auto& e : v) a.push_back(Encode(e));
            return a;
        } else {
            static_assert(detail::IsRecord<T>, "no JSON form for this type");
            return ToJson(v);
        }
    }

    template <class T>
    static bool Decode(const Json& j, T& out, const std::string& path, std::string* error) {
        if constexpr (std::is_same_v<T, std::string>) {
            if (j.is_null()) {
                out.clear();
                return true;
            }
            if (!j.is_string()) return Fail(error, path, "expected a string");
            out = j.get<std::string>();
            return true;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return Fail(error, path, "expected true or false");
            out = j.get<bool>();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> n{};
            if (!Decode(j, n, path, error)) return false;
            out = static_cast<T>(n);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            return DecodeInteger(j, out, path, error);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) return Fail(error, path, "expected a number");
            out = j.get<T>();
            return true;
        } else if constexpr (detail::IsOptional<T>::value) {
            if (j.is_null()) {
                out.reset();
                return true;
            }
            typename T::value_type v{};
            if (!Decode(j, v, path, error)) return false;
            out = std::move(v);
            return true;
        } else if constexpr (detail::IsVector<T>::value) {
            if (!j.is_array()) return Fail(error, path, "expected an array");
            T items(j.size());
            for (size_t i = 0; i < j.size(); ++i)
                if (!Decode(j[i], items[i], path + "[" + std::to_string(i) + "]", error)) return false;
            out = std::move(items);
            return true;
        } else {
            static_assert(detail::IsRecord<T>, "no JSON form for this type");
            return FromJson(j, out, error, path);
        }
    }

private:
    template <class V, class T>
    static void Visit(V& v, T& record) {
        if constexpr (detail::HasMemberFields<T>)
            record.Fields(v);
        else
            RecordFields(v, record);
    }

    static bool Fail(std::string* error, const std::string& path, const char* what) {
        if (error) *error = (path.empty() ? std::string("json") : path) + ": " + what;
        return false;
    }

    template <class T>
    static bool DecodeInteger(const Json& j, T& out, const std::string& path, std::string* error) {
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return Fail(error, path, "number out of range");
            out = static_cast<T>(u);
            return true;
        }
        std::int64_t s = 0;
        if (j.is_number_float()) {
            // Other writers (a database's REST form among them) send whole numbers as 1.0 or
            // 4.5e15; a double holds every integer up to 2^53 exactly, so those are taken.
            const double d = j.get<double>();
            constexpr double kExact = 9007199254740992.0;  // 2^53
            if (!(d >= -kExact && d <= kExact) || d != static_cast<double>(static_cast<std::int64_t>(d)))
                return Fail(error, path, "expected a whole number");
            s = static_cast<std::int64_t>(d);
        } else if (j.is_number_integer()) {
            s = j.get<std::int64_t>();
        } else {
            return Fail(error, path, "expected a whole number");
        }
        if constexpr (std::is_unsigned_v<T>) {
            if (s < 0) return Fail(error, path, "number out of range");
        } else {
            if (s < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                s > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                return Fail(error, path, "number out of range");
        }
        out = static_cast<T>(s);
        return true;
    }

    struct Writer {
        Json& out;
        template <class T>
        void operator()(const char* name, const T& field) {
            out[name] = Encode(field);
        }
    };

    struct Reader {
        const Json& j;
        std::string path;
        std::string* error;
        bool ok = true;
        template <class T>
        void operator()(const char* name, T& field) {
            if (!ok) return;
            auto it = j.find(name);
            if (it == j.end()) return;
            ok = Decode(*it, field, path.empty() ? std::string(name) : path + "." + name, error);
        }
    };
};

}  // namespace Orvane
