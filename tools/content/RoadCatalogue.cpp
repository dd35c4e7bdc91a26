/*
 * Reads the road table into a map from piece name to duration and answers lookups from it. One bad
 * entry rejects the whole table.
 */
#include "content/RoadCatalogue.h"

#include <nlohmann/json.hpp>

namespace Content {

std::optional<RoadCatalogue> RoadCatalogue::Parse(const std::string& jsonText, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<RoadCatalogue> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // With exceptions turned off, malformed text gives a discarded value, tested next.
    auto j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("the road table is not a JSON object");
    auto segments = j.find("segments");
    if (segments == j.end() || !segments->is_array() || segments->empty())
        return fail("the road table has no \"segments\" list");
    RoadCatalogue c;
    for (const auto& s : *segments) {
        // On a value that is not an object, find returns end, so both lookups may come before the
        // type check.
        auto name = s.find("name");
        auto ms = s.find("timeMs");
        if (!s.is_object() || name == s.end() || !name->is_string() || ms == s.end() ||
            !ms->is_number_integer() || ms->get<int64_t>() <= 0 || ms->get<int64_t>() > 600000)
            return fail("a road piece needs a \"name\" and a positive whole \"timeMs\"");
        // A repeated name keeps its last time.
        c.pieces_[name->get<std::string>()] = static_cast<int>(ms->get<int64_t>());
    }
    return c;
}

int RoadCatalogue::PieceMs(const std::string& name) const {
    // Parse admits only times from 1 to 600000 ms, so 0 can only mean an unknown name.
    auto it = pieces_.find(name);
    return it == pieces_.end() ? 0 : it->second;
}

}  // namespace Content
