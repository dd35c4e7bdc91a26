#pragma once
// The road pieces a chart may lay, read from the road baker's table
// (assets/Resources/Tracks/SegmentLengths.json): each piece's template name and the
// song time it takes, its length over the run speed (the pieces are baked for the
// level's run speed, so a piece of "timeMs" 2000 lasts 2 s of song).
#include <map>
#include <optional>
#include <string>

namespace Content {

class RoadCatalogue {
public:
    // Null, with the reason, when the text is not such a table or a piece has no
    // positive time.
    static std::optional<RoadCatalogue> Parse(const std::string& jsonText, std::string* error = nullptr);

    // Milliseconds of song one piece takes; 0 for a name that is not in the table.
    int PieceMs(const std::string& name) const;
    bool Has(const std::string& name) const { return PieceMs(name) > 0; }
    const std::map<std::string, int>& Pieces() const { return pieces_; }

private:
    std::map<std::string, int> pieces_;
};

}  // namespace Content
