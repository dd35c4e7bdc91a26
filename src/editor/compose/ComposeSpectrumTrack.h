#pragma once
// The analysis track: the song's loudness curve as bars along the timeline, one per point
// of the analysis's value curve, as wide as the value and as tall as lineHeight × scale.
// Empty until the analysis is done.
#include <vector>

#include "editor/compose/ComposeTrack.h"
#include "editor/compose/ComposeTrackObject.h"

namespace LevelEditor {

class ComposeSpectrumTrack : public ComposeTrack {
public:
    using ComposeTrack::ComposeTrack;

    void PopulateData() override;

    float lineHeight = 0.05f;     // seconds of timeline per bar
    float lineWidthScale = 1.0f;  // a value of 1 spans the track
    const std::vector<ComposeTrackObject>& GetLineObjects() const { return lineObjects; }
    float GetBaseWidth() const { return baseWidth; }

private:
    std::vector<ComposeTrackObject> lineObjects;
    float baseWidth = 0;
};

}  // namespace LevelEditor
