#pragma once
// Makes an easier chart from a harder one by dropping notes: what is kept lies on a
// coarser beat grid and leaves more room between notes. Hold lines keep their first
// and last node (with its "end"), the road ([Tracks]), the events and the tempo points
// stay as they are, and so does the last note, which sets the end of the song's
// progress bar. Lines are written back as they were read.
#include <optional>
#include <string>
#include <string_view>

namespace Content {

class BeatmapThinner {
public:
    struct Rules {
        double grid = 0.5;         // beats: kept notes lie on multiples of this
        double minGap = 0.5;       // beats between kept single notes
        double obstacleGap = 2.0;  // beats between kept obstacles
    };
    static Rules Normal() { return {0.5, 1.0, 4.0}; }
    static Rules Easy() { return {1.0, 2.0, 8.0}; }

    // Null, with the reason, for a text without tempo points or with a note line that
    // cannot be read.
    static std::optional<std::string> Thin(std::string_view text, const Rules& rules,
                                           std::string* error = nullptr);
};

}  // namespace Content
