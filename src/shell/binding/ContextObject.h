#pragma once
// A value of the binding tree: nothing, a bool, an int, a 64-bit int, a float, a
// double, a text, a list or a map of values, or a node of the tree itself (what
// raw reads of a container give). Leaves keep the kind first written to them.
//
// Equality is by kind and value (a 5 is not a 5.0f), lists and maps compare their
// elements, nodes compare by identity, and a NaN equals a NaN of the same kind so
// that writing the same object twice counts as no change.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

class ContextBase;

class ContextObject {
public:
    using List = std::vector<ContextObject>;
    using Map = std::map<std::string, ContextObject, std::less<>>;

    enum class Kind { Null, Bool, Int, Int64, Float, Double, String, List, Map, Node };

    ContextObject() = default;
    ContextObject(std::nullptr_t) {}
    ContextObject(bool v) : v_(v) {}
    ContextObject(int v) : v_(v) {}
    ContextObject(long long v) : v_(v) {}
    ContextObject(float v) : v_(v) {}
    ContextObject(double v) : v_(v) {}
    ContextObject(const char* v) : v_(std::string(v ? v : "")) {}
    ContextObject(std::string v) : v_(std::move(v)) {}
    ContextObject(std::string_view v) : v_(std::string(v)) {}
    ContextObject(List v);
    ContextObject(Map v);
    ContextObject(std::shared_ptr<ContextBase> node);
    template <class T, class = std::enable_if_t<std::is_base_of_v<ContextBase, T>>>
    ContextObject(std::shared_ptr<T> node) : ContextObject(std::shared_ptr<ContextBase>(std::move(node))) {}
    // Any other pointer would silently become a bool.
    template <class T>
    ContextObject(T*) = delete;

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool IsNull() const { return kind() == Kind::Null; }

    // The stored value when it is of that kind, else null.
    const bool* AsBool() const& { return std::get_if<bool>(&v_); }
    const int* AsInt() const& { return std::get_if<int>(&v_); }
    const long long* AsInt64() const& { return std::get_if<long long>(&v_); }
    const float* AsFloat() const& { return std::get_if<float>(&v_); }
    const double* AsDouble() const& { return std::get_if<double>(&v_); }
    const std::string* AsString() const& { return std::get_if<std::string>(&v_); }
    const List* AsList() const&;
    const Map* AsMap() const&;
    // A pointer into a temporary would dangle at the end of the statement.
    const bool* AsBool() const&& = delete;
    const int* AsInt() const&& = delete;
    const long long* AsInt64() const&& = delete;
    const float* AsFloat() const&& = delete;
    const double* AsDouble() const&& = delete;
    const std::string* AsString() const&& = delete;
    const List* AsList() const&& = delete;
    const Map* AsMap() const&& = delete;
    std::shared_ptr<ContextBase> AsNode() const;

    // The text a template shows: an int in decimal, a float in its general form
    // (NumberFormat::General), a text as it is, a bool as "True" or "False".
    // Nothing, lists, maps and nodes have no text.
    std::optional<std::string> ToText() const;

    bool operator==(const ContextObject& o) const;

private:
    std::variant<std::monostate, bool, int, long long, float, double, std::string,
                 std::shared_ptr<const List>, std::shared_ptr<const Map>, std::shared_ptr<ContextBase>>
        v_;
};
