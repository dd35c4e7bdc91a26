#pragma once
// The road baker's table of piece lengths (SegmentLengths.json, written by tools/bake-roads
// beside the templates): the length of a piece is known without building one. The baker
// writes the table from the same sources as the templates, so a name in it has the length
// an instance of its template would report.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace DriveGame {

class SegmentLengths {
public:
    // Reads the table text; null (with the reason) when it is not such a table. Entries
    // without a name or a positive finite length are left out.
    static std::optional<SegmentLengths> Parse(std::string_view json, std::string* error = nullptr);
    // The table of a resource folder ("Tracks/" or "Tracks/Desert/"); null without one.
    static std::optional<SegmentLengths> LoadFolder(const std::string& folder);

    // The baked length of a piece; nothing for a name the table does not hold.
    std::optional<float> Length(const std::string& name) const;
    size_t Size() const { return lengths_.size(); }

private:
    std::map<std::string, float, std::less<>> lengths_;
};

}  // namespace DriveGame
