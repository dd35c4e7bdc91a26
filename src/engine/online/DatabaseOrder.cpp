/*
 * Gives one key order in two forms: CompareKeys for sorting in memory and KeySortText for an index
 * that compares bytes. Both rest on IntegerKey, so a change to what counts as an integer key moves
 * both together. CompareValues orders by Rank first and looks at the contents only within numbers
 * and strings.
 */
#include "engine/online/DatabaseOrder.h"

#include <cstdio>

namespace engine::online {

std::optional<int32_t> DatabaseOrder::IntegerKey(std::string_view key) {
    size_t i = 0;
    bool negative = false;
    if (!key.empty() && key[0] == '-') {
        negative = true;
        i = 1;
    }
    // Refuses "" and a lone "-". Ten digits are enough for 2147483647, and the cap keeps the sum
    // below far from overflowing 64 bits.
    if (i >= key.size() || key.size() - i > 10) return std::nullopt;
    // No leading zeros and no "-0": only the plain way of writing a number counts.
    if (key[i] == '0' && (key.size() - i > 1 || negative)) return std::nullopt;
    int64_t v = 0;
    for (; i < key.size(); i++) {
        if (key[i] < '0' || key[i] > '9') return std::nullopt;
        v = v * 10 + (key[i] - '0');
    }
    if (negative) v = -v;
    // Ten digits can still be too large: "2147483648" ends here and sorts as an ordinary text key.
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

int DatabaseOrder::CompareKeys(std::string_view a, std::string_view b) {
    auto ia = IntegerKey(a), ib = IntegerKey(b);
    if (ia && ib) return *ia < *ib ? -1 : (*ia > *ib ? 1 : 0);
    if (ia) return -1;
    if (ib) return 1;
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int DatabaseOrder::Rank(const Json& v) {
    if (v.is_null()) return 0;
    if (v.is_boolean()) return v.get<bool>() ? 2 : 1;
    if (v.is_number()) return 3;
    if (v.is_string()) return 4;
    return 5;
}

int DatabaseOrder::CompareValues(const Json& a, const Json& b) {
    int ra = Rank(a), rb = Rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 3) {
        // Integers are within 2^53 (DatabaseValue), so a double holds each exactly.
        if (a.is_number_integer() && b.is_number_integer()) {
            int64_t x = a.get<int64_t>(), y = b.get<int64_t>();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        double x = a.get<double>(), y = b.get<double>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ra == 4) {
        int c = a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Two nulls, equal booleans or two objects tie, whatever the objects hold; the caller has to
    // settle ties by key.
    return 0;
}

std::string DatabaseOrder::KeySortText(std::string_view key) {
    if (auto i = IntegerKey(key)) {
        char buf[16];
        // The offset makes the smallest integer 0, and padding to ten digits makes byte order
        // follow value: "-7" gives "02147483641" and "42" gives "02147483690". The leading 0 puts
        // these before other keys, which start with 1.
        std::snprintf(buf, sizeof buf, "0%010lld", static_cast<long long>(*i) + 2147483648LL);
        return buf;
    }
    return "1" + std::string(key);
}

}  // namespace engine::online
