#pragma once
// Edits the selected note field by field; every accepted edit re-sorts the notes and
// redraws the note track, the note staying selected.
#include <memory>
#include <string>

#include "editor/data/LevelEditorNoteData.h"
#include "editor/inspector/InspectorObjectPanel.h"

namespace LevelEditor {

class ComposePanel;

class InspectorNotePanel : public InspectorObjectPanel {
public:
    explicit InspectorNotePanel(ComposePanel& composePanel);

    void Init(std::shared_ptr<LevelEditorNoteData> note);
    void Hide() override;
    // Each takes its input: name and parameters as typed (a comma or a line break is
    // refused and the input shows the record again), time and index when whole numbers,
    // lane when a number.
    void OnNameChanged();
    void OnTimeChanged();
    void OnLaneChanged();
    void OnIndexChanged();
    void OnParametersChanged();
    void Snap();
    void Delete();
    void Close();
    void ClearData();

    std::string nameInput, timeInput, laneInput, indexInput, parametersInput;
    const std::shared_ptr<LevelEditorNoteData>& GetData() const { return data; }

private:
    void Changed();
    void Fill();

    ComposePanel& composePanel;
    std::shared_ptr<LevelEditorNoteData> data;
};

}  // namespace LevelEditor
