/*
 * Lays the level's runs end to end on the timeline and answers which piece stands at a time.
 * PopulateData turns the runs into spans with start times; the finders search those spans and
 * build pieces on request, and a new piece asks back here for its rectangle. Spans refer to runs
 * by their place in the level's list, so they must be rebuilt after the list changes.
 */
#include "editor/compose/ComposeSegmentTrack.h"

#include <algorithm>

#include "editor/compose/ComposePanel.h"
#include "editor/data/LevelEditorText.h"
#include "editor/root/LevelEditor.h"

namespace LevelEditor {

void ComposeSegmentTrack::GetSegmentTransform(int32_t run, int64_t startTime, engine::Vec2& pos,
                                              engine::Vec2& size) const {
    // A run outside the list keeps the unknown length. At a scale of 200 a piece starting at 1500
    // ms sits at y 300, and one lasting 1000 ms is 200 tall.
    const LevelEditorData* data = panel.GetLevelEditor().GetData();
    const auto scale = static_cast<float>(panel.GetDistanceScale());
    int32_t length = LevelEditor::UNKNOWN_SEGMENT_TIME;
    if (data && run >= 0 && static_cast<size_t>(run) < data->Tracks.size())
        length = panel.GetLevelEditor().GetSegmentTime(data->Tracks[static_cast<size_t>(run)].Name);
    pos = {0.0f, static_cast<float>(static_cast<double>(startTime) / 1000.0 * scale)};
    size = {width * widthScale, static_cast<float>(length) / 1000.0f * scale};
}

void ComposeSegmentTrack::PopulateData() {
    spans.clear();
    const LevelEditorData* data = panel.GetLevelEditor().GetData();
    if (!data) return;
    int64_t start = 0;
    for (size_t i = 0; i < data->Tracks.size(); ++i) {
        const LevelEditorSegmentData& run = data->Tracks[i];
        // The span stores i, the place in the full list, so skipped runs do not shift the others.
        if (run.Count <= 0) continue;  // no piece of it is laid
        // A piece takes at least a millisecond, so every piece has a time of its own.
        const int64_t length = std::max(panel.GetLevelEditor().GetSegmentTime(run.Name), 1);
        spans.push_back({static_cast<int32_t>(i), start, length, run.Count});
        // Three pieces of 500 ms move the next run's start on by 1500.
        start += length * run.Count;
    }
}

ComposeTrackSegment ComposeSegmentTrack::Piece(const Span& span, int32_t index) {
    ComposeTrackSegment piece;
    piece.SetPanel(&panel);
    piece.Init(this, span.run, index, span.start + span.length * index);
    // The selection is read when the piece is made; a piece held from before a selection change
    // keeps its old flag.
    piece.Select(span.run == activeSegmentData && index == activeSegmentDataIndex);
    return piece;
}

std::optional<ComposeTrackSegment> ComposeSegmentTrack::FindComposeTrackSegment(int32_t run,
                                                                                int32_t dataIndex) {
    for (const Span& span : spans) {
        if (span.run == run && dataIndex >= 0 && dataIndex < span.count) return Piece(span, dataIndex);
    }
    return std::nullopt;
}

std::optional<ComposeTrackSegment> ComposeSegmentTrack::FindComposeTrackSegmentFromTime(int64_t time) {
    if (spans.empty()) return std::nullopt;
    // The first span starts at 0, so with negative times gone the search below cannot return
    // begin, and std::prev stays valid.
    if (time < 0) return Piece(spans.front(), 0);
    // The last piece starting at or before the time; past the road's end, its last piece.
    auto it = std::upper_bound(spans.begin(), spans.end(), time,
                               [](int64_t t, const Span& s) { return t < s.start; });
    const Span& span = *std::prev(it);
    // With start 1000, length 500 and 4 pieces, time 2300 gives index 2, while 9000 is held at 3.
    const int64_t index = std::min<int64_t>((time - span.start) / span.length, span.count - 1);
    return Piece(span, static_cast<int32_t>(index));
}

std::vector<ComposeTrackSegment> ComposeSegmentTrack::GetSegmentsBetween(int64_t fromMs, int64_t toMs) {
    std::vector<ComposeTrackSegment> pieces;
    auto it = std::upper_bound(spans.begin(), spans.end(), fromMs,
                               [](int64_t t, const Span& s) { return t < s.start; });
    // The span that covers fromMs starts at or before it, one place ahead of the search's result.
    if (it != spans.begin()) --it;
    for (; it != spans.end() && it->start <= toMs && pieces.size() < MAX_VISIBLE; ++it) {
        // Spans that start after fromMs give a negative quotient and are clamped to their first
        // piece.
        const int64_t first = std::clamp<int64_t>((fromMs - it->start) / it->length, 0, it->count - 1);
        for (int64_t j = first;
             j < it->count && it->start + it->length * j <= toMs && pieces.size() < MAX_VISIBLE; ++j) {
            pieces.push_back(Piece(*it, static_cast<int32_t>(j)));
        }
    }
    return pieces;
}

void ComposeSegmentTrack::SetActiveSegment(int32_t run, int32_t dataIndex) {
    activeSegmentData = run;
    activeSegmentDataIndex = dataIndex;
}

void ComposeSegmentTrack::SelectSegment(int32_t run, int32_t dataIndex) {
    const bool changed = run != activeSegmentData || dataIndex != activeSegmentDataIndex;
    SetActiveSegment(run, dataIndex);
    // Choosing the same piece again still reaches the panel; clearing an empty selection does not.
    if (changed || run >= 0) panel.SelectSegment(run, dataIndex);
}

void ComposeSegmentTrack::OnClick(engine::Vec2 position) {
    // The selection is dropped whichever tool is chosen, before the checks below can return.
    SelectSegment(-1, 0);
    LevelEditorData* data = panel.GetLevelEditor().GetData();
    const double scale = panel.GetDistanceScale();
    if (panel.GetCurrentTool() != ComposePanel::ToolType::TRACK || !data || !(scale > 0)) return;
    const int32_t time = LevelEditorText::RoundToInt(position.y / scale * 1000.0);
    const std::optional<int32_t> snapped = data->GetRoundedBeatTime(time, panel.GetBeatDivisor());
    if (!snapped) return;
    const std::string& name = panel.GetLevelEditor().GetDefaultSegmentName();
    if (std::optional<ComposeTrackSegment> piece = FindComposeTrackSegmentFromTime(*snapped)) {
        data->AddTrack(piece->GetData(), piece->GetDataIndex(), name);
    } else {
        data->AddTrackBack(name);
    }
    PopulateData();
}

}  // namespace LevelEditor
