#pragma once
// Draws the transport at the foot of the editor: play or pause, the time, the song, the
// progress bar (tap or drag to seek) and the scrub strip; pointer input goes to the
// transport's own handlers.
namespace LevelEditor {

class TrackBar;
class TrackPanel;

class TrackPanelView {
public:
    TrackPanelView(TrackPanel& trackPanel, TrackBar& trackBar);
    void Draw();
    // The height Draw takes, in pixels.
    static float Height();

private:
    void DrawProgressBar(float width);
    void DrawScrubStrip(float width);

    TrackPanel& trackPanel;
    TrackBar& trackBar;
};

}  // namespace LevelEditor
