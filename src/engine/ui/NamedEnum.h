/*
 * Converts enumeration fields to and from JSON through a table of names. DG_ENUM_NAMES builds the
 * table and specializes FieldIO for the enumeration by deriving from NamedEnumIO, which searches
 * that table in both directions.
 */
#pragma once
// Enumerations that templates write by name ("alignment": "MiddleCenter"); a plain
// number is taken as well. After the enumeration, inside namespace engine:
//
//   DG_ENUM_NAMES(TextAlignment, {TextAlignment::TopLeft, "TopLeft"}, ...)
#include <string>

#include "engine/core/Fields.h"

namespace engine {

template <class E>
struct EnumName {
    E value;
    const char* name;
};

template <class E, class Table>
struct NamedEnumIO {
    static void Read(const Json& j, E& f, LoadContext& ctx, const std::string& field) {
        if (j.is_number_integer()) {
            // An integer is taken without consulting the table, so a value that Write stored as a
            // number for want of a name can be read back.
            f = static_cast<E>(j.get<int64_t>());
            return;
        }
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            for (const auto& n : Table::names)
                if (s == n.name) {
                    f = n.value;
                    return;
                }
            // Both error paths leave f as it was, so the field keeps the value it had before
            // loading.
            ctx.Error(field, "unknown value \"" + s + "\"");
            return;
        }
        ctx.Error(field, "expected a name or an integer");
    }
    static void Write(const E& f, Json& j) {
        // The first match is written. If two names share a value, both can be read but only the
        // earlier one is written.
        for (const auto& n : Table::names)
            if (n.value == f) {
                j = n.name;
                return;
            }
        j = static_cast<int64_t>(f);
    }
    static void Copy(const E& s, E& d, CopyContext&) { d = s; }
};

}  // namespace engine

// E is pasted into the struct's name, so it has to be a plain identifier without a namespace
// prefix. The variadic part puts the braced pairs back together, since the preprocessor splits
// them at their commas.
#define DG_ENUM_NAMES(E, ...)                                 \
    struct E##Names {                                         \
        static constexpr EnumName<E> names[] = {__VA_ARGS__}; \
    };                                                        \
    template <>                                               \
    struct FieldIO<E> : NamedEnumIO<E, E##Names> {};
