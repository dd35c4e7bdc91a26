#pragma once
// The base of the compose timeline's tracks. Each rebuilds its objects from the level when
// told; the panel calls these in the tracks' order.
namespace LevelEditor {

class ComposePanel;

class ComposeTrack {
public:
    explicit ComposeTrack(ComposePanel& panel_) : panel(panel_) {}
    virtual ~ComposeTrack() = default;
    ComposeTrack(const ComposeTrack&) = delete;
    ComposeTrack& operator=(const ComposeTrack&) = delete;

    // Rebuilds the track's objects from the level.
    virtual void PopulateData() {}
    // The beat divisor changed: object heights follow it.
    virtual void OnDivisorChanged() {}
    // The panel is being hidden: the track drops its selection.
    virtual void OnClear() {}

    // The track's width in timeline units, set by whoever lays the tracks out.
    float width = 100;

protected:
    ComposePanel& panel;
};

}  // namespace LevelEditor
