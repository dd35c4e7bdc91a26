/*
 * Draws the beat strip, the time and tempo fields and the timing list, all from the SetupPanel
 * record. The strip is painted by hand over reserved space, with markers shifted by the panel's
 * display position so that the song moves past a fixed line. Clicks go to the panel or to the
 * tapped entry, and the following draw shows the outcome.
 */
#include "editor/ui/SetupPanelView.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "editor/root/LevelEditor.h"

namespace LevelEditor {

namespace {
constexpr float STRIP_HEIGHT = 90.0f;
// The play line stands a quarter of the way in, so the beats to come are in view.
constexpr float PLAY_LINE = 0.25f;

ImU32 ToU32(const engine::Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
}  // namespace

SetupPanelView::SetupPanelView(LevelEditor& levelEditor_) : levelEditor(levelEditor_) {}

void SetupPanelView::Draw() {
    DrawStrip();
    ImGui::Spacing();
    DrawFields();
    ImGui::Spacing();
    DrawList();
}

void SetupPanelView::DrawStrip() {
    const SetupPanel& panel = levelEditor.GetSetupPanel();
    // Kept at one pixel or more when the window leaves no room.
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // Reserves the area in the layout; the draw list calls below paint over it without moving the
    // cursor.
    ImGui::Dummy(ImVec2(width, STRIP_HEIGHT));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 end(origin.x + width, origin.y + STRIP_HEIGHT);
    draw->AddRectFilled(origin, end, ImGui::GetColorU32(ImGuiCol_FrameBg));
    // Cuts off lines at the strip's edges; it needs the matching PopClipRect before anything else
    // is drawn.
    draw->PushClipRect(origin, end, true);
    // Strip x of a screen x: the strip is shifted by its display position.
    const double offset = origin.x + width * PLAY_LINE + panel.GetDisplayPosition();
    // The binary searches below rely on these positions being in ascending order. With the strip
    // at x 10, 800 wide and a display position of -500, the offset is 10 + 200 - 500 = -290, so
    // the marker at 500 is drawn at 210, exactly on the play line.
    const auto& markers = panel.GetMarkerPositions();
    // Only the markers in view: a long song has thousands.
    auto first = std::lower_bound(markers.begin(), markers.end(), origin.x - offset - 2);
    // The two extra pixels on either side keep lines that are only partly inside the strip.
    auto last = std::upper_bound(first, markers.end(), end.x - offset + 2);
    const ImU32 beat = IM_COL32(190, 200, 220, 255);
    for (auto it = first; it != last; ++it) {
        const auto x = static_cast<float>(*it + offset);
        draw->AddLine(ImVec2(x, origin.y + 12), ImVec2(x, end.y - 12), beat, 2.0f);
    }
    const float play = origin.x + width * PLAY_LINE;
    draw->AddLine(ImVec2(play, origin.y), ImVec2(play, end.y), IM_COL32(255, 90, 70, 255), 2.0f);
    draw->PopClipRect();
}

void SetupPanelView::DrawFields() {
    SetupPanel& panel = levelEditor.GetSetupPanel();
    ImGui::SetNextItemWidth(140);
    // The flag limits which characters can be typed, not the form of the number, so text such as
    // "1.2.3" can still reach the handlers.
    ImGui::InputText("Time (ms)", &panel.offsetText, ImGuiInputTextFlags_CharsDecimal);
    ImGui::SameLine(0, 20);
    ImGui::SetNextItemWidth(140);
    ImGui::InputText("Tempo (BPM)", &panel.bpmText, ImGuiInputTextFlags_CharsDecimal);
    if (ImGui::Button("Add before")) panel.OnAddClick();
    ImGui::SameLine();
    if (ImGui::Button("Add last")) panel.OnAddLastClick();
    ImGui::SameLine();
    // A negative index means that no entry is selected, and Save and Delete act on the selected
    // one.
    ImGui::BeginDisabled(panel.GetTimingEntryIndex() < 0);
    if (ImGui::Button("Save")) panel.OnSaveClick();
    ImGui::SameLine();
    if (ImGui::Button("Delete")) panel.OnDeleteClick();
    ImGui::EndDisabled();
    ImGui::SameLine(0, 24);
    ImGui::BeginDisabled(levelEditor.GetAnalyzeData() == nullptr);
    if (ImGui::Button("Take the analysed beats")) panel.OnAnalyzeClick();
    ImGui::EndDisabled();
    if (levelEditor.IsAnalyzing()) {
        ImGui::SameLine();
        ImGui::TextDisabled("analysing the song...");
    }
}

void SetupPanelView::DrawList() {
    SetupPanel& panel = levelEditor.GetSetupPanel();
    const auto& entries = panel.GetTimingEntries();
    // EndTable may only be called when BeginTable returned true, hence the early return.
    if (!ImGui::BeginTable("timing", 2, ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollY, ImVec2(0, 0)))
        return;
    // Keeps the heading row in place while the entries scroll.
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("Time");
    ImGui::TableSetupColumn("Tempo");
    ImGui::TableHeadersRow();
    // The tap is remembered and handled after EndTable, when the loop no longer walks the entries
    // that the handler might change.
    TimingEntry* tapped = nullptr;
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(entries.size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            TimingEntry& entry = *entries[static_cast<size_t>(i)];
            ImGui::TableNextRow();
            // Applies to the current row, so it must follow TableNextRow.
            ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, ToU32(entry.GetBackground()));
            ImGui::TableNextColumn();
            // The row number keeps ids apart when two entries show the same time: "1200##row3" is
            // displayed as "1200".
            const std::string label = entry.offsetText + "##row" + std::to_string(i);
            if (ImGui::Selectable(label.c_str(), false, ImGuiSelectableFlags_SpanAllColumns)) tapped = &entry;
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(entry.bpmText.c_str());
        }
    }
    ImGui::EndTable();
    if (tapped) tapped->OnClick();
}

}  // namespace LevelEditor
