/*
 * Shortens the numbers in a JSON tree and lays the tree out as text. CompactFloats has to run
 * before Dump where short floats are wanted, since Dump prints numbers as they are.
 */
#include "gameplay/track/BakedJson.h"

#include <cmath>

#include "engine/core/Numbers.h"

namespace {

constexpr size_t kLineWidth = 100;

bool AllFinite(const engine::Json& j) {
    if (j.is_number_float()) return std::isfinite(j.get<double>());
    if (j.is_structured())
        for (const auto& e : j)
            if (!AllFinite(e)) return false;
    return true;
}

void Round(engine::Json& j) {
    if (j.is_number_float()) {
        // Goes through the float's text: 0.1f widens to 0.10000000149, is formatted as 0.1 and
        // stored as the double 0.1, which prints short.
        const auto f = static_cast<float>(j.get<double>());
        j = engine::Numbers::ParseDouble(engine::Numbers::Format(f)).value_or(static_cast<double>(f));
        return;
    }
    if (j.is_structured())
        for (auto& e : j) Round(e);
}

void Write(const engine::Json& j, size_t indent, std::string& out) {
    std::string flat = j.dump();
    // The width counts the indent and the value, not a key before it: at indent 2, 98 characters
    // stay on one line.
    if (!j.is_structured() || j.empty() || indent + flat.size() <= kLineWidth) {
        out += flat;
        return;
    }
    const std::string pad(indent + 2, ' ');
    bool scalars = j.is_array();
    for (const auto& e : j) scalars = scalars && !e.is_structured();
    if (scalars) {
        // Long lists of numbers (index lists) are wrapped like text.
        out += "[\n" + pad;
        size_t column = pad.size();
        bool first = true;
        for (const auto& e : j) {
            std::string item = e.dump();
            if (!first) {
                out += ",";
                column++;
                // The comma is already counted; the 1 is the space. At column 94 a 5-character
                // item ends at 100 and stays.
                if (column + 1 + item.size() > kLineWidth) {
                    out += "\n" + pad;
                    column = pad.size();
                } else {
                    out += " ";
                    column++;
                }
            }
            first = false;
            out += item;
            column += item.size();
        }
        out += "\n" + std::string(indent, ' ') + "]";
        return;
    }
    out += j.is_array() ? "[\n" : "{\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += pad;
        if (j.is_object()) {
            // Dumping the key as a JSON string gives it quotes and escapes.
            out += engine::Json(it.key()).dump();
            out += ": ";
        }
        Write(it.value(), indent + 2, out);
    }
    out += "\n";
    out += std::string(indent, ' ');
    out += j.is_array() ? "]" : "}";
}

}  // namespace

bool BakedJson::CompactFloats(engine::Json& value) {
    // The whole tree is checked first, so a refusal leaves no half-rounded value.
    if (!AllFinite(value)) return false;
    Round(value);
    return true;
}

std::string BakedJson::Dump(const engine::Json& value) {
    std::string out;
    Write(value, 0, out);
    out += "\n";
    return out;
}
