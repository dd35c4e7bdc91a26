#pragma once
// Edits the selected event field by field; every accepted edit re-sorts the events and
// redraws the event track.
#include <memory>
#include <string>

#include "editor/data/LevelEditorEventData.h"
#include "editor/inspector/InspectorObjectPanel.h"

namespace LevelEditor {

class ComposePanel;

class InspectorEventPanel : public InspectorObjectPanel {
public:
    explicit InspectorEventPanel(ComposePanel& composePanel);

    void Init(std::shared_ptr<LevelEditorEventData> event);
    void Hide() override;
    void OnNameChanged();
    void OnTimeChanged();
    void OnParametersChanged();
    void Snap();
    void Delete();
    void Close();
    void ClearData();

    std::string nameInput, timeInput, parametersInput;
    const std::shared_ptr<LevelEditorEventData>& GetData() const { return data; }

private:
    void Changed();

    ComposePanel& composePanel;
    std::shared_ptr<LevelEditorEventData> data;
};

}  // namespace LevelEditor
