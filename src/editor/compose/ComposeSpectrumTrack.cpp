/*
 * Rebuilds the bars from the analysis, placing each at its point's time multiplied by the distance
 * scale. The old bars go even when no analysis is there.
 */
#include "editor/compose/ComposeSpectrumTrack.h"

#include "editor/compose/ComposePanel.h"
#include "editor/root/LevelEditor.h"

namespace LevelEditor {

void ComposeSpectrumTrack::PopulateData() {
    lineObjects.clear();
    // Bars keep the width of this build: a value of 0.5 on a track 100 wide gives 50 at
    // lineWidthScale 1.
    baseWidth = width;
    const engine::MusicAnalysis::Result* analysis = panel.GetLevelEditor().GetAnalyzeData();
    if (!analysis) return;
    const auto scale = static_cast<float>(panel.GetDistanceScale());
    lineObjects.reserve(analysis->values.size());
    for (const engine::MusicAnalysis::ValuePoint& point : analysis->values) {
        ComposeTrackObject line;
        line.SetPanel(&panel);
        line.SetTransform({0.0f, scale * static_cast<float>(point.time)},
                          {baseWidth * lineWidthScale * point.value, lineHeight * scale});
        lineObjects.push_back(line);
    }
}

}  // namespace LevelEditor
