/*
 * Turns the baked JSON table into a map from piece name to length, so that lookups need no piece
 * built. A malformed document is refused whole, while a bad entry only drops itself.
 */
#include "gameplay/track/SegmentLengths.h"

#include <cmath>

#include "engine/core/Resources.h"
#include "engine/data/SafeJson.h"
#include "gameplay/track/RoadBaker.h"

namespace DriveGame {

std::optional<SegmentLengths> SegmentLengths::Parse(std::string_view json, std::string* error) {
    auto doc = engine::SafeJson::Parse(json, error);
    if (!doc) return std::nullopt;
    auto it = doc->find("segments");
    if (!doc->is_object() || it == doc->end() || !it->is_array()) {
        if (error) *error = "no \"segments\" list";
        return std::nullopt;
    }
    SegmentLengths table;
    // An empty list, or one with no usable entry, still gives a table, of size 0.
    for (const auto& s : *it) {
        if (!s.is_object()) continue;
        auto name = s.find("name");
        auto length = s.find("length");
        if (name == s.end() || !name->is_string() || length == s.end() || !length->is_number()) continue;
        const float value = length->get<float>();
        if (!std::isfinite(value) || value <= 0) continue;
        // A repeated name keeps its last valid length.
        table.lengths_[name->get<std::string>()] = value;
    }
    return table;
}

// The folder is joined to the file name as is, so it must end in a slash. A parse failure returns
// null here without its reason.
std::optional<SegmentLengths> SegmentLengths::LoadFolder(const std::string& folder) {
    // Named with its extension: the editor's text copy of the table stands beside it.
    auto text = engine::Resources::Load<engine::TextAsset>(folder + RoadBaker::kSegmentTable);
    if (!text) return std::nullopt;
    return Parse(text->text);
}

std::optional<float> SegmentLengths::Length(const std::string& name) const {
    auto it = lengths_.find(name);
    if (it == lengths_.end()) return std::nullopt;
    return it->second;
}

}  // namespace DriveGame
