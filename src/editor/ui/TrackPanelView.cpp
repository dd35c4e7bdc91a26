/*
 * Draws the play controls, the progress bar and the scrub strip, and turns mouse input on the last
 * two into calls on TrackPanel and TrackBar. Both use an invisible button for the input and paint
 * over its area. Positions are passed on as a distance from the left edge together with the width.
 * No state is kept here between frames.
 */
#include "editor/ui/TrackPanelView.h"

#include <imgui.h>

#include <cmath>

#include "editor/track/TrackBar.h"
#include "editor/track/TrackPanel.h"

namespace LevelEditor {

namespace {
using Button = TrackPanel::Button;
constexpr float BAR_HEIGHT = 18.0f;
constexpr float STRIP_HEIGHT = 26.0f;
}  // namespace

TrackPanelView::TrackPanelView(TrackPanel& trackPanel_, TrackBar& trackBar_)
    : trackPanel(trackPanel_), trackBar(trackBar_) {}

// Must agree with what Draw lays out: one row of controls, the bar, the strip, the gaps and the
// padding. EditorWindow reserves this height before drawing, so a new row in Draw has to be added
// here too.
float TrackPanelView::Height() {
    const ImGuiStyle& style = ImGui::GetStyle();
    return ImGui::GetFrameHeightWithSpacing() + BAR_HEIGHT + STRIP_HEIGHT + 3 * style.ItemSpacing.y +
           2 * style.WindowPadding.y;
}

void TrackPanelView::Draw() {
    ImGui::BeginDisabled(!trackPanel.HasClip());
    if (trackPanel.IsPlayButtonShown()) {
        if (ImGui::Button("Play", ImVec2(70, 0))) trackPanel.OnPlayClick();
    } else if (ImGui::Button("Pause", ImVec2(70, 0))) {
        trackPanel.OnPauseClick();
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::TextUnformatted(trackPanel.GetTimeText().c_str());
    ImGui::SameLine(0, 24);
    ImGui::TextDisabled("%s", trackPanel.HasClip() ? trackPanel.GetSongPath().c_str() : "No song open");

    // Measured once on a fresh line, so the bar and the strip share the same width.
    const float width = ImGui::GetContentRegionAvail().x;
    DrawProgressBar(width);
    DrawScrubStrip(width);
}

void TrackPanelView::DrawProgressBar(float width) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // ImGui does not accept an invisible button of zero width, hence the minimum of one pixel.
    ImGui::InvisibleButton("progress", ImVec2(std::fmax(width, 1.0f), BAR_HEIGHT));
    // May be negative or larger than the width, since the button stays active while the mouse is
    // dragged outside it.
    const float distance = ImGui::GetIO().MousePos.x - origin.x;
    // The frame of the press goes to OnPointerDown, later held frames to OnDrag. The threshold of
    // 0 removes ImGui's usual dead zone, so small movements count as well.
    if (ImGui::IsItemActivated()) {
        trackPanel.OnPointerDown(Button::Left, distance, width);
    } else if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left, 0.0f)) {
        trackPanel.OnDrag(Button::Left, distance, width);
    }
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 end(origin.x + width, origin.y + BAR_HEIGHT);
    draw->AddRectFilled(origin, end, ImGui::GetColorU32(ImGuiCol_FrameBg), 3.0f);
    // Progress is a share of the width: 0.25 on a bar 400 wide puts the marker 100 pixels in.
    const float x = origin.x + width * static_cast<float>(trackPanel.GetMarkerProgress());
    draw->AddRectFilled(origin, ImVec2(x, end.y), ImGui::GetColorU32(ImGuiCol_PlotHistogram, 0.45f), 3.0f);
    draw->AddRectFilled(ImVec2(x - 2, origin.y - 2), ImVec2(x + 2, end.y + 2), IM_COL32(255, 210, 80, 255));
}

void TrackPanelView::DrawScrubStrip(float width) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("scrub", ImVec2(std::fmax(width, 1.0f), STRIP_HEIGHT));
    const float distance = ImGui::GetIO().MousePos.x - origin.x;
    // Begin, drag and end exclude one another within a frame; the release is seen once the item is
    // no longer active, so that test comes last.
    if (ImGui::IsItemActivated()) {
        trackBar.OnBeginDrag(Button::Left, distance);
    } else if (ImGui::IsItemActive()) {
        if (ImGui::IsMouseDragging(ImGuiMouseButton_Left, 0.0f))
            trackBar.OnDrag(Button::Left, distance, width);
    } else if (ImGui::IsItemDeactivated()) {
        trackBar.OnEndDrag(Button::Left);
    }
    // Grooves that move with the song, so the strip reads as tape being pulled.
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(origin, ImVec2(origin.x + width, origin.y + STRIP_HEIGHT),
                        ImGui::GetColorU32(ImGuiCol_FrameBg));
    constexpr float GROOVE = 12.0f;
    // The grooves move left by 60 pixels per second and repeat every 12. At 1.05 s the song has
    // moved 63 pixels, so the shift is 3: the groove at -3 is skipped and the next stand at 9, 21
    // and so on.
    const float shift = std::fmod(static_cast<float>(trackPanel.GetTrackTime()) * 60.0f, GROOVE);
    for (float x = -shift; x < width; x += GROOVE) {
        if (x < 0) continue;
        draw->AddLine(ImVec2(origin.x + x, origin.y + 5), ImVec2(origin.x + x, origin.y + STRIP_HEIGHT - 5),
                      ImGui::GetColorU32(ImGuiCol_Border), 1.0f);
    }
}

}  // namespace LevelEditor
