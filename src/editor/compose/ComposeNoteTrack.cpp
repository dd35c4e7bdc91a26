/*
 * Builds what the note track shows, namely lane dividers, note boxes and the dots of hold lines,
 * and places new notes on taps. PopulateData clears and remakes all three from the level data;
 * DrawChain and AddMarker append dots to lineMarkers, which is sorted once at the end. Scale,
 * divisor and current tool are read from the panel at each call, so a change there shows after the
 * next rebuild. The selected note is remembered by its data pointer, which lets the highlight
 * survive the rebuild.
 */
#include "editor/compose/ComposeNoteTrack.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>

#include "editor/compose/ComposePanel.h"
#include "editor/data/LevelEditorText.h"
#include "editor/root/LevelEditor.h"
#include "gameplay/track/CurveRaceTrack.h"

namespace LevelEditor {

namespace {

// Notes of other names stay in the level data but get no box here.
bool IsDrawnKind(std::string_view name) { return name == "point" || name == "line" || name == "obstacle"; }

// Null means the tool places no note, and OnClick then stops. The names returned must be ones
// IsDrawnKind accepts, or a freshly placed note would not show.
const char* KindOf(ComposePanel::ToolType tool) {
    switch (tool) {
        case ComposePanel::ToolType::POINT:
            return "point";
        case ComposePanel::ToolType::LINE:
            return "line";
        case ComposePanel::ToolType::OBSTACLE:
            return "obstacle";
        default:
            return nullptr;
    }
}

}  // namespace

// With a width of 300 and 3 lanes, the lanes are centred at −100, 0 and 100 and a note is 0.7 ×
// 100 = 70 wide. Lane is a float, so lane 0.5 stands halfway, at −50.
void ComposeNoteTrack::GetPointNoteTransform(const LevelEditorNoteData& note, engine::Vec2& pos,
                                             engine::Vec2& size) const {
    const float n = static_cast<float>(std::max(numLanes, 1));
    const auto scale = static_cast<float>(panel.GetDistanceScale());
    const LevelEditorData* data = panel.GetLevelEditor().GetData();
    // Without a timing point a note is drawn a quarter of a 120 bpm beat tall.
    const float bpm = data ? data->GetBeatPerMinute(note.Time).value_or(120.0f) : 120.0f;
    pos = {width * ((note.Lane + 0.5f) / n - 0.5f), static_cast<float>(note.Time) / 1000.0f * scale};
    size = {noteWidthScale * width / n, 60.0f / bpm * scale / static_cast<float>(panel.GetBeatDivisor())};
}

// The lists are emptied before the data check, so closing a level leaves the dividers but no stale
// notes or dots.
void ComposeNoteTrack::PopulateData() {
    dividers.clear();
    trackNotes.clear();
    lineMarkers.clear();
    const int32_t n = std::max(numLanes, 1);
    // Only the inner borders: a width of 300 with 3 lanes gives −50 and 50.
    for (int32_t i = 1; i < n; ++i)
        dividers.push_back(-width / 2 + width / static_cast<float>(n) * static_cast<float>(i));
    const LevelEditorData* data = panel.GetLevelEditor().GetData();
    if (!data) return;
    for (const auto& note : data->Notes) {
        if (!IsDrawnKind(note->Name)) continue;
        auto object = std::make_unique<ComposeTrackNote>();
        object->SetPanel(&panel);
        object->Init(this, note);
        object->Select(note == activeNoteData);
        trackNotes.push_back(std::move(object));
    }
    // Hold lines: per index, in list order, a chain runs to the first note after its start
    // that is marked "end". Grouping by index first keeps this linear in the notes.
    std::map<int32_t, std::vector<const LevelEditorNoteData*>> byIndex;
    for (const auto& note : data->Notes) {
        if (note->Name == "line") byIndex[note->Index].push_back(note.get());
    }
    // Line notes A, B, C (marked "end"), D, E give the chains A-B-C and D-E. A mark on a chain's
    // own first note is not looked at, and a note left alone draws no dots.
    for (const auto& [index, notes] : byIndex) {
        size_t i = 0;
        while (i < notes.size()) {
            std::vector<const LevelEditorNoteData*> chain{notes[i++]};
            while (i < notes.size()) {
                chain.push_back(notes[i++]);
                if (chain.back()->HasParameter("end")) break;
            }
            if (chain.size() >= 2) DrawChain(chain);
        }
    }
    // Dots arrive chain by chain, and within a curve by repeated halving, so they are not in
    // height order until here.
    std::sort(lineMarkers.begin(), lineMarkers.end(),
              [](const ComposeTrackObject& a, const ComposeTrackObject& b) {
                  return a.GetPosition().y < b.GetPosition().y;
              });
}

// Does not check MAX_CURVE_MARKERS; the splitting loop in DrawChain does, so the notes' own dots
// are added even past the cap.
void ComposeNoteTrack::AddMarker(engine::Vec2 at) {
    const float side = markerSizeScale * width / static_cast<float>(std::max(numLanes, 1));
    ComposeTrackObject marker;
    marker.SetPanel(&panel);
    marker.SetTransform(at, {side, side});
    lineMarkers.push_back(marker);
}

// Needs at least two notes, because the mirrored ends read points[1] and points[2]; PopulateData
// passes no shorter chain.
void ComposeNoteTrack::DrawChain(const std::vector<const LevelEditorNoteData*>& chain) {
    std::vector<engine::Vec2> points;
    points.reserve(chain.size() + 2);
    // Holds the place of the leading end point, which can be worked out only once the first two
    // notes are in. Note j therefore sits at points[j + 1].
    points.emplace_back();
    for (const LevelEditorNoteData* note : chain) {
        engine::Vec2 pos, size;
        GetPointNoteTransform(*note, pos, size);
        points.push_back(pos);
        AddMarker(pos);
    }
    const size_t k = chain.size();
    // The ends mirrored sideways only, at the height of the end notes.
    points[0] = {2 * points[1].x - points[2].x, points[1].y};
    // For two notes at x 0 and 100, the added points stand at x −100 and 200. They shape the curve
    // at its ends and get no dots.
    points.push_back({2 * points[k].x - points[k - 1].x, points[k].y});
    const bool subdivide = markerSplitDistance > 0 && std::isfinite(markerSplitDistance);
    if (!subdivide) return;
    // The spline's points once a chain, and one queue for every segment: a dense chart has
    // tens of thousands of segments.
    std::vector<engine::Vec3> positions, ups(points.size(), engine::Vec3(0, 0, 1));
    positions.reserve(points.size());
    for (engine::Vec2 p : points) positions.emplace_back(p.x, p.y, 0.0f);
    // Segment i joins note i to note i + 1 and is shaped by points i to i + 3, so k notes give k −
    // 1 segments.
    for (size_t i = 0; i + 1 < k; ++i) {
        const CurveData curve = Flat(::CurveRaceTrack::CreateCurveData(positions, ups, i, 0.0f));
        queue.assign(1, {curve.t[1], curve.t[2]});
        // Walked by index, with each interval copied out, because the appends below can move the
        // queue's storage and would leave a reference or iterator dangling.
        for (size_t head = 0; head < queue.size() && lineMarkers.size() < MAX_CURVE_MARKERS; ++head) {
            const auto [u, v] = queue[head];
            // Measures the straight distance between the interval's ends. An even 20-unit gap with
            // a limit of 6 is halved to 10 and then to 5, which adds three dots.
            if ((curve.GetPosition(u) - curve.GetPosition(v)).Length() <= markerSplitDistance) continue;
            const float mid = (u + v) / 2;
            if (!(mid > u && mid < v)) continue;  // the floats ran out of halves
            AddMarker(curve.GetPosition(mid));
            queue.emplace_back(u, mid);
            queue.emplace_back(mid, v);
        }
    }
}

// Keeps x and y of each coefficient and spreads the four knots from one vector into an array,
// where t[1] and t[2] bound the segment.
ComposeNoteTrack::CurveData ComposeNoteTrack::Flat(const ::CurveRaceTrack::CurveData& s) {
    CurveData c;
    c.a = {s.a.x, s.a.y};
    c.b = {s.b.x, s.b.y};
    c.c = {s.c.x, s.c.y};
    c.d = {s.d.x, s.d.y};
    c.t[0] = s.t.x;
    c.t[1] = s.t.y;
    c.t[2] = s.t.z;
    c.t[3] = s.t.w;
    return c;
}

// Reads points[index] to points[index + 3] without a check, so the caller must supply all four.
// They are copied to the front of a new list, hence the index 0 in the call.
ComposeNoteTrack::CurveData ComposeNoteTrack::CreateCurveData(const std::vector<engine::Vec2>& points,
                                                              size_t index, float knot) {
    // The game's hold lines use the same spline: the editor's curve is its flat form.
    std::vector<engine::Vec3> positions, ups(4, engine::Vec3(0, 0, 1));
    for (size_t i = index; i < index + 4; ++i) positions.emplace_back(points[i].x, points[i].y, 0.0f);
    return Flat(::CurveRaceTrack::CreateCurveData(positions, ups, 0, knot));
}

// Matches by address, so two notes with equal contents are told apart. The box returned is
// destroyed by the next PopulateData.
ComposeTrackNote* ComposeNoteTrack::FindComposeTrackNote(const LevelEditorNoteData* note) {
    if (!note) return nullptr;
    for (auto& object : trackNotes) {
        if (object->GetData().get() == note) return object.get();
    }
    return nullptr;
}

// Deselects through the old activeNoteData before replacing it. The note need not have a box: the
// panel is told either way.
void ComposeNoteTrack::SelectNote(const std::shared_ptr<LevelEditorNoteData>& note) {
    if (ComposeTrackNote* old = FindComposeTrackNote(activeNoteData.get())) old->Select(false);
    const bool changed = note != activeNoteData;
    activeNoteData = note;
    if (changed || note) panel.SelectNote(note);
    if (ComposeTrackNote* now = FindComposeTrackNote(note.get())) now->Select(true);
}

// With a width of 300 and 3 lanes, x = −60 gives (−0.2 + 0.5) × 2 = 0.6, so lane 1, though lane 0
// is drawn there. Clamping comes before the cast, as a far-off x might not fit an int32_t. The
// width must not be 0, which OnClick checks first.
int32_t ComposeNoteTrack::LaneAt(float x) const {
    const int32_t n = std::max(numLanes, 1);
    const double lane = std::nearbyint((static_cast<double>(x) / width + 0.5) * (n - 1));
    return static_cast<int32_t>(std::clamp(lane, 0.0, static_cast<double>(n - 1)));
}

void ComposeNoteTrack::OnClick(engine::Vec2 position) {
    SelectNote(nullptr);
    const char* kind = KindOf(panel.GetCurrentTool());
    LevelEditorData* data = panel.GetLevelEditor().GetData();
    const double scale = panel.GetDistanceScale();
    // Written as !(x > 0) so that NaN is turned away along with zero and negatives.
    if (!kind || !data || !(width > 0) || !(scale > 0)) return;
    const int32_t time = LevelEditorText::RoundToInt(position.y / scale * 1000.0);
    const std::optional<int32_t> snapped = data->GetRoundedBeatTime(time, panel.GetBeatDivisor());
    if (!snapped) return;  // no timing point, no beat to place on
    auto note = std::make_shared<LevelEditorNoteData>();
    note->Name = kind;
    note->Time = *snapped;
    note->Lane = static_cast<float>(LaneAt(position.x));
    // For a line note, the index decides which hold line it joins at the rebuild.
    note->Index = panel.GetBaseIndex();
    data->AddNote(note);
    // A new line note can reshape a whole chain, so the dots are made again along with the boxes.
    PopulateData();
}

}  // namespace LevelEditor
