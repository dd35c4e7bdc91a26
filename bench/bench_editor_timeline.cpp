// The level editor's compose timeline is rebuilt on every zoom, divisor and edit, and drawn
// every frame: its cost must follow what is on screen, not what the file holds. The cases are
// the files that used to cost the most: a road of twenty million pieces, a timing point typed
// far out at the fastest tempo, and a dense chart full of hold lines.
// Target: each rebuild and each frame's look-up well under a frame (16 ms) in a Release build.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "editor/root/LevelEditor.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/core/Log.h"

namespace {

struct Editor {
    Editor()
        : audio(std::make_unique<engine::VirtualAudioDevice>()), editor(audio, "straight 2000\njump 1500\n") {
        engine::Log::SetStderr(false);
        editor.GetTrackPanel().Init(
            "song", engine::AudioClip::FromSamples("song", std::vector<float>(48000 * 600), 1, 48000));
        editor.CreateData();
        editor.SelectTab(LevelEditor::LevelEditor::TabIndex::SETUP);
        editor.SelectTab(LevelEditor::LevelEditor::TabIndex::COMPOSE);
    }
    void Load(const std::string& text) {
        editor.GetData()->Deserialize(text);
        editor.GetData()->UpdateMarkerTimes();
    }
    engine::AudioSystem audio;
    LevelEditor::LevelEditor editor;
};

void BM_HugeRoadRebuildAndView(benchmark::State& state) {
    Editor e;
    std::string level = "[Beats]\n0,120\n[Tracks]\n";
    for (int i = 0; i < 200; ++i) {
        level += std::string(i % 2 ? "jump," : "straight,") +
                 std::to_string(LevelEditor::LevelEditorData::MAX_TRACK_COUNT) + "\n";
    }
    e.Load(level);
    LevelEditor::ComposeSegmentTrack& track = e.editor.GetComposePanel().GetSegmentTrack();
    for (auto _ : state) {
        track.PopulateData();
        const int64_t middle = track.GetEndTime() / 2;
        benchmark::DoNotOptimize(track.GetSegmentsBetween(middle, middle + 5000));
    }
}
BENCHMARK(BM_HugeRoadRebuildAndView)->Unit(benchmark::kMicrosecond);

void BM_GridInViewAfterAFarTimingPoint(benchmark::State& state) {
    Editor e;
    e.Load("[Beats]\n0,10000\n2000000000,120\n");
    LevelEditor::ComposePanel& panel = e.editor.GetComposePanel();
    const double s = panel.GetDistanceScale();
    double at = 0;
    for (auto _ : state) {
        // A new view each time, as while the song plays.
        at += 0.5;
        panel.SetVisibleRange(at * s, (at + 3) * s);
        benchmark::DoNotOptimize(panel.GetMarkers().size());
    }
}
BENCHMARK(BM_GridInViewAfterAFarTimingPoint)->Unit(benchmark::kMicrosecond);

void BM_DenseChartNoteTrackRebuild(benchmark::State& state) {
    Editor e;
    std::string level = "[Beats]\n0,128\n[Notes]\n";
    // Ten minutes of sixteenths, every fourth note a point, the rest hold lines of eight.
    for (int i = 0; i < 10 * 60 * 128 * 4 / 4; ++i) {
        const int time = i * 117;
        if (i % 4 == 0) {
            level += std::to_string(time) + ",point," + std::to_string(i % 3) + ",0\n";
        } else {
            level += std::to_string(time) + ",line," + std::to_string(i % 3) + ",1" +
                     (i % 8 == 7 ? ",end" : "") + "\n";
        }
    }
    e.Load(level);
    LevelEditor::ComposeNoteTrack& track = e.editor.GetComposePanel().GetNoteTrack();
    track.width = 360;
    for (auto _ : state) {
        track.PopulateData();
        benchmark::DoNotOptimize(track.GetLineMarkers().size());
    }
    state.counters["notes"] = static_cast<double>(track.GetTrackNotes().size());
    state.counters["dots"] = static_cast<double>(track.GetLineMarkers().size());
}
BENCHMARK(BM_DenseChartNoteTrackRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
