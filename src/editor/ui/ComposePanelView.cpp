#include "editor/ui/ComposePanelView.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>

#include "editor/root/LevelEditor.h"

namespace LevelEditor {

namespace {

using Tool = ComposePanel::ToolType;
constexpr std::array<std::pair<Tool, const char*>, ComposePanel::TOOL_COUNT> TOOLS{
    {{Tool::POINT, "Point"},
     {Tool::LINE, "Line"},
     {Tool::OBSTACLE, "Obstacle"},
     {Tool::EVENT, "Event"},
     {Tool::TRACK, "Segment"}}};
constexpr float SPECTRUM_WIDTH = 120;

ImVec4 ToVec4(const engine::Color& c) { return ImVec4(c.r, c.g, c.b, c.a); }

}  // namespace

ComposePanelView::ComposePanelView(LevelEditor& levelEditor_) : levelEditor(levelEditor_) {}

void ComposePanelView::Draw() {
    DrawToolbar();
    DrawTimeline();
}

void ComposePanelView::DrawToolbar() {
    ComposePanel& panel = levelEditor.GetComposePanel();
    for (const auto& [tool, name] : TOOLS) {
        ComposeToolButton& button = panel.GetToolButton(tool);
        ImGui::PushStyleColor(ImGuiCol_Button, ToVec4(button.GetImageColor()));
        if (ImGui::Button(name, ImVec2(80, 0))) button.OnClick();
        ImGui::PopStyleColor();
        ImGui::SameLine();
    }
    ImGui::SameLine(0, 24);
    ImGui::SetNextItemWidth(120);
    if (ImGui::SliderFloat("Divisor", &panel.beatDivisorSlider, 1, 16, "%.0f")) panel.OnDivisorChanged();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(120);
    if (ImGui::SliderFloat("Zoom", &panel.zoomSlider, 0.1f, 5.0f, "%.2f")) panel.OnZoomChanged();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(60);
    ImGui::InputText("Index", &panel.baseIndexInput, ImGuiInputTextFlags_CharsDecimal);
}

void ComposePanelView::DrawTimeline() {
    ComposePanel& panel = levelEditor.GetComposePanel();
    const ImVec2 size(std::max(ImGui::GetContentRegionAvail().x, 1.0f),
                      std::max(ImGui::GetContentRegionAvail().y, 1.0f));
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("timeline", size);
    const float bottom = origin.y + size.y;

    // What is in view: the scroll runs from the song's start (0) to its end (1).
    const double content = panel.GetContentHeight();
    panel.scrollbar.size = content > 0 ? std::min(1.0, size.y / content) : 1.0;
    const double viewBottom = panel.GetScroll() * std::max(content - size.y, 0.0);
    panel.SetVisibleRange(viewBottom, viewBottom + size.y);
    auto screenY = [&](double y) { return static_cast<float>(bottom - (y - viewBottom)); };

    // Scrubbing: the pointer's height from the area's foot.
    ComposePanelDragDetector& drag = panel.GetDragDetector();
    const float height = bottom - ImGui::GetIO().MousePos.y;
    using Button = ComposePanelDragDetector::Button;
    if (ImGui::IsItemActivated()) {
        drag.OnBeginDrag(Button::Left, height);
    } else if (ImGui::IsItemActive()) {
        if (ImGui::IsMouseDragging(ImGuiMouseButton_Left, 0.0f)) drag.OnDrag(Button::Left, height, size.y);
    } else if (ImGui::IsItemDeactivated()) {
        drag.OnEndDrag(Button::Left);
    }

    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->PushClipRect(origin, ImVec2(origin.x + size.x, bottom), true);
    draw->AddRectFilled(origin, ImVec2(origin.x + size.x, bottom), IM_COL32(24, 26, 32, 255));
    const double scale = panel.GetDistanceScale();
    for (const ComposePanel::Marker& m : panel.GetMarkers()) {
        const float y = screenY(m.time / 1000.0 * scale);
        draw->AddLine(ImVec2(origin.x, y), ImVec2(origin.x + size.x, y),
                      m.main ? IM_COL32(170, 180, 200, 255) : IM_COL32(80, 86, 100, 255),
                      m.main ? 2.0f : 1.0f);
    }
    ComposeSpectrumTrack& spectrum = panel.GetSpectrumTrack();
    spectrum.width = SPECTRUM_WIDTH;
    DrawSpectrum(spectrum, origin.x + size.x - SPECTRUM_WIDTH - 8, bottom, viewBottom);
    const float play = screenY(panel.GetTrackMarkerY());
    draw->AddLine(ImVec2(origin.x, play), ImVec2(origin.x + size.x, play), IM_COL32(255, 90, 70, 255), 2.0f);
    draw->PopClipRect();
}

void ComposePanelView::DrawSpectrum(const ComposeSpectrumTrack& track, float left, float bottom,
                                    double viewBottom) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 clipMin = draw->GetClipRectMin();
    for (const ComposeTrackObject& line : track.GetLineObjects()) {
        const engine::Vec2 p = line.GetPosition();
        const engine::Vec2 s = line.GetSize();
        const float y = static_cast<float>(bottom - (p.y - viewBottom));
        if (y < clipMin.y - s.y || y > bottom + s.y) continue;
        draw->AddRectFilled(ImVec2(left, y - s.y), ImVec2(left + s.x, y), IM_COL32(90, 160, 120, 200));
    }
}

}  // namespace LevelEditor
