/*
 * Draws the compose tab in ImGui, the toolbar above and the timeline beside the inspector, and
 * routes the pointer back to the panel. DrawTimeline works out the view's foot in content units
 * and the centre of the note, event and segment columns, and stores them before the pointer is
 * handled, since hit tests and drawing both rest on them. A press becomes a drag for the panel's
 * detector or, on release, a tap for the object under it or else its column's track. Content
 * height grows upward while screen y grows downward, so positions are flipped for drawing.
 */
#include "editor/ui/ComposePanelView.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "editor/root/LevelEditor.h"

namespace LevelEditor {

namespace {

using Tool = ComposePanel::ToolType;
// The array is sized by TOOL_COUNT: raising that count without a row here leaves a null name in
// the last slot, which the toolbar would pass to ImGui.
constexpr std::array<std::pair<Tool, const char*>, ComposePanel::TOOL_COUNT> TOOLS{
    {{Tool::POINT, "Point"},
     {Tool::LINE, "Line"},
     {Tool::OBSTACLE, "Obstacle"},
     {Tool::EVENT, "Event"},
     {Tool::TRACK, "Segment"}}};
constexpr float SPECTRUM_WIDTH = 120;
constexpr float NOTE_WIDTH = 360;
constexpr float EVENT_WIDTH = 120;
constexpr float SEGMENT_WIDTH = 160;
constexpr float TRACK_GAP = 20;

ImVec4 ToVec4(const engine::Color& c) { return ImVec4(c.r, c.g, c.b, c.a); }

}  // namespace

ComposePanelView::ComposePanelView(LevelEditor& levelEditor_)
    : levelEditor(levelEditor_), inspectorView(levelEditor_) {}

void ComposePanelView::Draw() {
    DrawToolbar();
    constexpr float INSPECTOR_WIDTH = 330;
    // A negative width tells ImGui to stop that far short of the right edge, which leaves room for
    // the inspector. EndChild must follow whatever BeginChild returns.
    ImGui::BeginChild("timeline", ImVec2(-INSPECTOR_WIDTH, 0), false, ImGuiWindowFlags_NoScrollbar);
    DrawTimeline();
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("inspector", ImVec2(0, 0), true);
    inspectorView.Draw();
    ImGui::EndChild();
}

void ComposePanelView::DrawToolbar() {
    ComposePanel& panel = levelEditor.GetComposePanel();
    for (const auto& [tool, name] : TOOLS) {
        ComposeToolButton& button = panel.GetToolButton(tool);
        // The colour is read before the click is handled, so a click that changes it shows from
        // the next frame.
        ImGui::PushStyleColor(ImGuiCol_Button, ToVec4(button.GetImageColor()));
        if (ImGui::Button(name, ImVec2(80, 0))) button.OnClick();
        ImGui::PopStyleColor();
        ImGui::SameLine();
    }
    ImGui::SameLine(0, 24);
    ImGui::SetNextItemWidth(120);
    // ImGui rounds a dragged value to the displayed format, so dragging yields whole divisors
    // only.
    if (ImGui::SliderFloat("Divisor", &panel.beatDivisorSlider, 1, 16, "%.0f")) panel.OnDivisorChanged();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(120);
    if (ImGui::SliderFloat("Zoom", &panel.zoomSlider, 0.1f, 5.0f, "%.2f")) panel.OnZoomChanged();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(60);
    // The filter limits which characters can be typed, not their order, so the text can still be
    // empty or no number.
    ImGui::InputText("Index", &panel.baseIndexInput, ImGuiInputTextFlags_CharsDecimal);
}

void ComposePanelView::DrawTimeline() {
    ComposePanel& panel = levelEditor.GetComposePanel();
    // ImGui does not accept an invisible button of zero size, hence at least one pixel each way.
    const ImVec2 size(std::max(ImGui::GetContentRegionAvail().x, 1.0f),
                      std::max(ImGui::GetContentRegionAvail().y, 1.0f));
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // HandlePointer asks ImGui about the last item, so no other item may be submitted between this
    // button and that call.
    ImGui::InvisibleButton("timeline", size);
    const float bottom = origin.y + size.y;

    // What is in view: the scroll runs from the song's start (0) to its end (1).
    const double content = panel.GetContentHeight();
    // The handle is the share of the song in view: 600 of 3000 gives 0.2. With no content it fills
    // the bar, which also avoids dividing by zero.
    panel.scrollbar.size = content > 0 ? std::min(1.0, size.y / content) : 1.0;
    // A margin below the song's start and above its end, so the first and last beats show.
    constexpr double MARGIN = 24;
    // With content 3000 and height 600 the range is 2448: scroll 0 puts the foot at -24, and
    // scroll 1 at 2424, so the top reaches 3024. Content too short to scroll stays at -24.
    viewBottom = panel.GetScroll() * std::max(content - size.y + 2 * MARGIN, 0.0) - MARGIN;
    timelineBottom = bottom;
    // From the left edge the centres fall at 20 + 180 = 200, then 460 for events and 620 for
    // segments.
    noteCentre = origin.x + TRACK_GAP + NOTE_WIDTH / 2;
    eventCentre = noteCentre + NOTE_WIDTH / 2 + TRACK_GAP + EVENT_WIDTH / 2;
    segmentCentre = eventCentre + EVENT_WIDTH / 2 + TRACK_GAP + SEGMENT_WIDTH / 2;
    panel.SetVisibleRange(viewBottom, viewBottom + size.y);
    auto screenY = [&](double y) { return static_cast<float>(bottom - (y - viewBottom)); };

    // Handled before the drawing, so the code below reads the panel as this frame's drag or tap
    // left it.
    HandlePointer(bottom, size.y);

    ImDrawList* draw = ImGui::GetWindowDrawList();
    // Clips the tracks to the timeline; DrawSpectrum also takes the top of the view from this
    // rectangle.
    draw->PushClipRect(origin, ImVec2(origin.x + size.x, bottom), true);
    draw->AddRectFilled(origin, ImVec2(origin.x + size.x, bottom), IM_COL32(24, 26, 32, 255));
    const double scale = panel.GetDistanceScale();
    for (const ComposePanel::Marker& m : panel.GetMarkers()) {
        // Marker times are milliseconds and the scale is per second: 1500 at scale 200 stands at
        // height 300.
        const float y = screenY(m.time / 1000.0 * scale);
        draw->AddLine(ImVec2(origin.x, y), ImVec2(origin.x + size.x, y),
                      m.main ? IM_COL32(170, 180, 200, 255) : IM_COL32(80, 86, 100, 255),
                      m.main ? 2.0f : 1.0f);
    }
    DrawTracks(origin.x + size.x, bottom, size.y);
    // Drawn after the tracks so that they do not cover it.
    const float play = screenY(panel.GetTrackMarkerY());
    draw->AddLine(ImVec2(origin.x, play), ImVec2(origin.x + size.x, play), IM_COL32(255, 90, 70, 255), 2.0f);
    draw->PopClipRect();
}

void ComposePanelView::HandlePointer(float bottom, float height) {
    // Scrubbing takes the pointer's height from the area's foot; a press released without a
    // drag is a tap.
    ComposePanelDragDetector& drag = levelEditor.GetComposePanel().GetDragDetector();
    using Button = ComposePanelDragDetector::Button;
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const float pointer = bottom - mouse.y;
    if (ImGui::IsItemActivated()) {
        drag.OnBeginDrag(Button::Left, pointer);
        pressX = mouse.x;
        pressY = mouse.y;
        moved = false;
    } else if (ImGui::IsItemActive()) {
        // The flag outlives the button, since IsMouseDragging is false once it is up, and the
        // release branch needs to know whether this press was a drag.
        if (ImGui::IsMouseDragging(ImGuiMouseButton_Left)) moved = true;
        if (moved) drag.OnDrag(Button::Left, pointer, height);
    } else if (ImGui::IsItemDeactivated()) {
        drag.OnEndDrag(Button::Left);
        // The tap lands where the press began, not where a small slip of the pointer ended.
        if (!moved) Tap(pressX, pressY);
    }
}

void ComposePanelView::DrawTracks(float right, float bottom, float viewHeight) {
    ComposePanel& panel = levelEditor.GetComposePanel();
    ComposeNoteTrack& notes = panel.GetNoteTrack();
    // Setting a new width calls for populating the track again before it is drawn. Later frames
    // find the same constant there and skip that work.
    if (notes.width != NOTE_WIDTH) {
        notes.width = NOTE_WIDTH;
        notes.PopulateData();
    }
    DrawNotes(notes, noteCentre, bottom, viewBottom, viewHeight);
    ComposeEventTrack& events = panel.GetEventTrack();
    if (events.width != EVENT_WIDTH) {
        events.width = EVENT_WIDTH;
        events.PopulateData();
    }
    DrawEvents(events, eventCentre, bottom, viewHeight);
    ComposeSegmentTrack& segments = panel.GetSegmentTrack();
    segments.width = SEGMENT_WIDTH;
    DrawSegments(segments, segmentCentre, bottom, viewHeight);
    ComposeSpectrumTrack& spectrum = panel.GetSpectrumTrack();
    spectrum.width = SPECTRUM_WIDTH;
    DrawSpectrum(spectrum, right - SPECTRUM_WIDTH - 8, bottom, viewBottom);
}

void ComposePanelView::Tap(float x, float y) {
    ComposePanel& panel = levelEditor.GetComposePanel();
    const auto height = static_cast<float>(viewBottom + (timelineBottom - y));
    // Notes and events are centred on their position, so half the size counts each way, edges
    // included.
    auto inside = [](engine::Vec2 at, const ComposeTrackObject& o) {
        return std::abs(at.x - o.GetPosition().x) <= o.GetSize().x / 2 &&
               std::abs(at.y - o.GetPosition().y) <= o.GetSize().y / 2;
    };
    if (std::abs(x - noteCentre) <= NOTE_WIDTH / 2) {
        ComposeNoteTrack& track = panel.GetNoteTrack();
        const engine::Vec2 at(x - noteCentre, height);
        for (const auto& note : track.GetTrackNotes()) {
            if (inside(at, *note)) return note->OnClick();  // the note takes the tap
        }
        track.OnClick(at);
    } else if (std::abs(x - eventCentre) <= EVENT_WIDTH / 2) {
        ComposeEventTrack& track = panel.GetEventTrack();
        const engine::Vec2 at(x - eventCentre, height);
        for (const auto& box : track.GetTrackEvents()) {
            // Returning at once keeps the track from getting the same tap and ends the loop before
            // the click can affect it.
            if (inside(at, *box)) return box->OnClick();
        }
        track.OnClick(at);
    } else if (std::abs(x - segmentCentre) <= SEGMENT_WIDTH / 2) {
        ComposeSegmentTrack& track = panel.GetSegmentTrack();
        const engine::Vec2 at(x - segmentCentre, height);
        const double scale = panel.GetDistanceScale();
        // Height back to milliseconds: 300 at scale 200 is 1500. The lookup narrows the pieces to
        // that moment, and the rectangle test below decides.
        const auto ms = static_cast<int64_t>(height / scale * 1000.0);
        for (ComposeTrackSegment& piece : track.GetSegmentsBetween(ms, ms)) {
            // A piece stands from its start upward.
            const engine::Vec2 p = piece.GetPosition(), s = piece.GetSize();
            if (std::abs(at.x) <= s.x / 2 && at.y >= p.y && at.y <= p.y + s.y) return piece.OnClick();
        }
        track.OnClick(at);
    }
}

void ComposePanelView::DrawEvents(const ComposeEventTrack& track, float centre, float bottom,
                                  float viewHeight) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float left = centre - track.width / 2;
    // Mostly transparent, so the beat lines drawn earlier show through the column.
    draw->AddRectFilled(ImVec2(left, bottom - viewHeight), ImVec2(left + track.width, bottom),
                        IM_COL32(40, 46, 60, 70));
    for (const auto& box : track.GetTrackEvents()) {
        const engine::Vec2 p = box->GetPosition(), s = box->GetSize();
        const float y = ScreenY(p.y);
        // Screen y shrinks upward, so the first test drops boxes above the view and the second
        // those below. A whole box height of slack keeps partly visible ones.
        if (y < bottom - viewHeight - s.y || y > bottom + s.y) continue;
        const ImVec2 a(centre + p.x - s.x / 2, y - s.y / 2), b(centre + p.x + s.x / 2, y + s.y / 2);
        draw->AddRectFilled(a, b, IM_COL32(170, 110, 230, 255), 2.0f);
        if (box->IsSelected()) draw->AddRect(a, b, IM_COL32(255, 255, 255, 255), 2.0f, 0, 2.0f);
        draw->AddText(ImVec2(a.x + 3, a.y), IM_COL32(255, 255, 255, 255), box->GetData()->Name.c_str());
    }
}

void ComposePanelView::DrawSegments(ComposeSegmentTrack& track, float centre, float bottom,
                                    float viewHeight) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ComposePanel& panel = levelEditor.GetComposePanel();
    const float left = centre - track.width / 2;
    draw->AddRectFilled(ImVec2(left, bottom - viewHeight), ImVec2(left + track.width, bottom),
                        IM_COL32(40, 46, 60, 70));
    const double scale = panel.GetDistanceScale();
    // The cast drops fractions, so a millisecond is added at each end to keep edge pieces. A foot
    // of 150 and height of 600 at scale 200 ask for 749 to 3751.
    const auto from = static_cast<int64_t>(viewBottom / scale * 1000.0) - 1;
    const auto to = static_cast<int64_t>((viewBottom + viewHeight) / scale * 1000.0) + 1;
    const LevelEditorData* data = levelEditor.GetData();
    for (const ComposeTrackSegment& piece : track.GetSegmentsBetween(from, to)) {
        const engine::Vec2 p = piece.GetPosition(), s = piece.GetSize();
        // A segment's position is its foot, so the upper screen corner comes from position plus
        // height.
        const ImVec2 a(centre - s.x / 2, ScreenY(p.y + s.y)), b(centre + s.x / 2, ScreenY(p.y));
        // Parity of the track index picks the fill, so segments of neighbouring indices differ in
        // colour.
        const bool odd = piece.GetData() % 2 != 0;
        draw->AddRectFilled(a, b, odd ? IM_COL32(60, 120, 90, 255) : IM_COL32(50, 100, 140, 255));
        draw->AddRect(a, b, piece.IsSelected() ? IM_COL32(255, 255, 255, 255) : IM_COL32(20, 22, 28, 255),
                      0.0f, 0, piece.IsSelected() ? 2.0f : 1.0f);
        if (data && piece.GetData() < static_cast<int32_t>(data->Tracks.size()))
            draw->AddText(ImVec2(a.x + 4, b.y - ImGui::GetTextLineHeight() - 2), IM_COL32(230, 230, 230, 255),
                          data->Tracks[static_cast<size_t>(piece.GetData())].Name.c_str());
    }
}

void ComposePanelView::DrawNotes(const ComposeNoteTrack& track, float centre, float bottom,
                                 double viewBottom_, float viewHeight) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    auto screenY = [&](float y) { return static_cast<float>(bottom - (y - viewBottom_)); };
    const float left = centre - track.width / 2;
    draw->AddRectFilled(ImVec2(left, bottom - viewHeight), ImVec2(left + track.width, bottom),
                        IM_COL32(40, 46, 60, 70));
    for (float x : track.GetDividers()) {
        draw->AddLine(ImVec2(centre + x, bottom - viewHeight), ImVec2(centre + x, bottom),
                      IM_COL32(70, 76, 92, 255));
    }
    // Only the dots in view; they are kept in height order.
    const auto& markers = track.GetLineMarkers();
    // The binary search relies on ascending heights. With the foot at 500 and height 600, dots
    // from 490 up to just under 1110 are drawn; the 10 spare units keep dots that straddle an
    // edge.
    auto first = std::lower_bound(markers.begin(), markers.end(), static_cast<float>(viewBottom_) - 10,
                                  [](const ComposeTrackObject& m, float y) { return m.GetPosition().y < y; });
    for (auto it = first; it != markers.end() && it->GetPosition().y < viewBottom_ + viewHeight + 10; ++it) {
        const engine::Vec2 p = it->GetPosition(), s = it->GetSize();
        draw->AddRectFilled(ImVec2(centre + p.x - s.x / 2, screenY(p.y) - s.y / 2),
                            ImVec2(centre + p.x + s.x / 2, screenY(p.y) + s.y / 2),
                            IM_COL32(120, 200, 255, 255));
    }
    for (const auto& note : track.GetTrackNotes()) {
        const engine::Vec2 p = note->GetPosition(), s = note->GetSize();
        const float y = screenY(p.y);
        if (y < bottom - viewHeight - s.y || y > bottom + s.y) continue;
        const std::string& kind = note->GetData()->Name;
        // A name other than the two tested falls through to red.
        const ImU32 colour = kind == "point"  ? IM_COL32(250, 200, 60, 255)
                             : kind == "line" ? IM_COL32(80, 170, 255, 255)
                                              : IM_COL32(230, 70, 70, 255);
        const ImVec2 a(centre + p.x - s.x / 2, y - s.y / 2), b(centre + p.x + s.x / 2, y + s.y / 2);
        draw->AddRectFilled(a, b, colour, 2.0f);
        if (note->IsSelected()) draw->AddRect(a, b, IM_COL32(255, 255, 255, 255), 2.0f, 0, 2.0f);
    }
}

void ComposePanelView::DrawSpectrum(const ComposeSpectrumTrack& track, float left, float bottom,
                                    double viewBottom) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 clipMin = draw->GetClipRectMin();
    for (const ComposeTrackObject& line : track.GetLineObjects()) {
        const engine::Vec2 p = line.GetPosition();
        const engine::Vec2 s = line.GetSize();
        const float y = static_cast<float>(bottom - (p.y - viewBottom));
        // A line stands on its position, so y is its foot and y - s.y its top; it is below the
        // view once that top passes the bottom.
        if (y < clipMin.y - s.y || y > bottom + s.y) continue;
        draw->AddRectFilled(ImVec2(left, y - s.y), ImVec2(left + s.x, y), IM_COL32(90, 160, 120, 255));
    }
}

}  // namespace LevelEditor
