/*
 * Draws the note actions and then the form for whichever kind of item is selected. Each form edits
 * the strings of its sub-panel in place, and the shared Field helper calls the sub-panel's handler
 * when an edit is finished, so half-typed text is not applied. Buttons call their handlers at
 * once.
 */
#include "editor/ui/InspectorPanelView.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "editor/root/LevelEditor.h"

namespace LevelEditor {

namespace {

// Drops the characters a record's field may not hold as they are typed.
int FieldCharFilter(ImGuiInputTextCallbackData* data) {
    // ImGui drops the character when the callback returns 1 and keeps it on 0.
    const ImWchar c = data->EventChar;
    return c == ',' || c == '\n' || c == '\r' ? 1 : 0;
}

// A text field whose handler runs once its editing ends.
template <class Panel>
void Field(const char* label, std::string& text, Panel& panel, void (Panel::*handler)(),
           bool record = false) {
    // A negative width ends the box 90 pixels before the right edge, which leaves room for the
    // label ImGui draws there.
    ImGui::SetNextItemWidth(-90);
    if (record) {
        ImGui::InputText(label, &text, ImGuiInputTextFlags_CallbackCharFilter, FieldCharFilter);
    } else {
        ImGui::InputText(label, &text);
    }
    // Refers to the item drawn last, so it must directly follow the InputText. It is true for the
    // one frame in which the box loses focus after a change; leaving it unedited calls nothing.
    if (ImGui::IsItemDeactivatedAfterEdit()) (panel.*handler)();
}

}  // namespace

InspectorPanelView::InspectorPanelView(LevelEditor& levelEditor_) : levelEditor(levelEditor_) {}

void InspectorPanelView::Draw() {
    DrawActions();
    ImGui::Separator();
    // Read after the action buttons, so a selection changed by one of them picks the right form in
    // the same frame.
    switch (levelEditor.GetComposePanel().GetInspector().GetPanelType()) {
        case InspectorPanel::PanelType::POINT:
            DrawNote();
            break;
        case InspectorPanel::PanelType::EVENT:
            DrawEvent();
            break;
        case InspectorPanel::PanelType::SEGMENT:
            DrawSegment();
            break;
        default:
            ImGui::TextDisabled("Tap a note, an event or a road piece");
            break;
    }
}

void InspectorPanelView::DrawActions() {
    InspectorPanel& inspector = levelEditor.GetComposePanel().GetInspector();
    if (ImGui::Button("Clear notes")) inspector.ClearNotes();
    ImGui::SameLine();
    if (ImGui::Button("Snap all")) inspector.SnapNotes();
    // Needs an open song, and a second request is held back while one analysis is running.
    ImGui::BeginDisabled(inspector.IsAnalyzing() || !levelEditor.GetTrackPanel().HasClip());
    if (ImGui::Button("Fill notes from the song's onsets")) inspector.AnalyzeNotes();
    ImGui::EndDisabled();
    if (inspector.IsAnalyzing()) ImGui::TextDisabled("analysing the song...");
}

void InspectorPanelView::DrawNote() {
    InspectorNotePanel& note = levelEditor.GetComposePanel().GetInspector().GetNotePanel();
    ImGui::TextUnformatted("Note");
    // The last argument turns on the character filter; here it is set for the kind and the
    // parameters, while time, lane and index take any character.
    Field("Kind", note.nameInput, note, &InspectorNotePanel::OnNameChanged, true);
    Field("Time (ms)", note.timeInput, note, &InspectorNotePanel::OnTimeChanged);
    Field("Lane", note.laneInput, note, &InspectorNotePanel::OnLaneChanged);
    Field("Index", note.indexInput, note, &InspectorNotePanel::OnIndexChanged);
    Field("Parameters", note.parametersInput, note, &InspectorNotePanel::OnParametersChanged, true);
    if (ImGui::Button("Snap")) note.Snap();
    ImGui::SameLine();
    if (ImGui::Button("Delete")) note.Delete();
    ImGui::SameLine();
    if (ImGui::Button("Close")) note.Close();
}

void InspectorPanelView::DrawEvent() {
    InspectorEventPanel& event = levelEditor.GetComposePanel().GetInspector().GetEventPanel();
    ImGui::TextUnformatted("Event");
    Field("Name", event.nameInput, event, &InspectorEventPanel::OnNameChanged, true);
    Field("Time (ms)", event.timeInput, event, &InspectorEventPanel::OnTimeChanged);
    Field("Parameters", event.parametersInput, event, &InspectorEventPanel::OnParametersChanged, true);
    if (ImGui::Button("Snap")) event.Snap();
    ImGui::SameLine();
    if (ImGui::Button("Delete")) event.Delete();
    ImGui::SameLine();
    if (ImGui::Button("Close")) event.Close();
}

void InspectorPanelView::DrawSegment() {
    InspectorSegmentPanel& piece = levelEditor.GetComposePanel().GetInspector().GetSegmentPanel();
    // The index counts from zero, so index 0 reads as "Road piece 1".
    ImGui::Text("Road piece %d of its run", piece.GetDataIndex() + 1);
    Field("Segment", piece.nameInput, piece, &InspectorSegmentPanel::OnNameChanged, true);
    // The baked pieces, to pick from.
    for (const auto& [name, ms] : levelEditor.GetSegmentTimes()) {
        // Text set from code does not count as an edit of the box, so Field would not notice it;
        // the handler is called here by hand.
        if (ImGui::SmallButton(name.c_str())) {
            piece.nameInput = name;
            piece.OnNameChanged();
        }
        ImGui::SameLine();
    }
    // Ends the row that the loop's last SameLine left open, so the buttons below start on a new
    // line.
    ImGui::NewLine();
    if (ImGui::Button("Delete")) piece.Delete();
    ImGui::SameLine();
    if (ImGui::Button("Close")) piece.Close();
}

}  // namespace LevelEditor
