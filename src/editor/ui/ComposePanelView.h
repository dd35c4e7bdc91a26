#pragma once
// Draws the COMPOSE tab: the tools, the divisor and zoom sliders and the base index, then
// the timeline with time running upward: the beat grid across the tracks, each track in its
// column, and the play line. Dragging the timeline scrubs the song.
namespace LevelEditor {

class LevelEditor;
class ComposeSpectrumTrack;

class ComposePanelView {
public:
    explicit ComposePanelView(LevelEditor& levelEditor);
    void Draw();

private:
    void DrawToolbar();
    void DrawTimeline();
    void DrawSpectrum(const ComposeSpectrumTrack& track, float left, float bottom, double viewBottom);

    LevelEditor& levelEditor;
};

}  // namespace LevelEditor
