/*
 * Reads the shipped piece names from the baked table and measures curves by adding up short
 * chords, a reference independent of the curve's own distance table.
 */
#include "TrackTestSupport.h"

#include <fstream>
#include <sstream>

namespace tracktest {

std::vector<std::string> ShippedPieceNames() {
    std::ifstream in(BakedTracks() + "/SegmentLengths.json");
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, a missing or malformed file gives an empty list, which callers must
    // check.
    engine::Json j = engine::Json::parse(ss.str(), nullptr, false);
    std::vector<std::string> names;
    if (j.is_object() && j.contains("segments"))
        for (const auto& s : j["segments"]) names.push_back(s.value("name", std::string()));
    return names;
}

float ArcLength(const CurveRaceTrack& c, int k, float t) {
    double total = 0;
    for (int s = 0; s <= k; s++) {
        const auto& seg = c.curves[static_cast<size_t>(s)];
        // Segments before k count in full; k itself counts up to t.
        const float end = s == k ? t : seg.T2();
        const int steps = 4000;
        engine::Vec3 prev = seg.GetPosition(seg.T1());
        for (int i = 1; i <= steps; i++) {
            engine::Vec3 q = seg.GetPosition(seg.T1() + (end - seg.T1()) * static_cast<float>(i) / steps);
            total += (q - prev).Length();
            prev = q;
        }
    }
    return static_cast<float>(total);
}

}  // namespace tracktest
