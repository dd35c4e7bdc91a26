#pragma once
// Renames or removes the selected road piece; a rename splits or merges runs and the
// piece stays selected where it now lies.
#include <cstdint>
#include <string>

#include "editor/inspector/InspectorObjectPanel.h"

namespace LevelEditor {

class ComposePanel;

class InspectorSegmentPanel : public InspectorObjectPanel {
public:
    explicit InspectorSegmentPanel(ComposePanel& composePanel);

    void Init(int32_t run, int32_t dataIndex);
    void Hide() override;
    void OnNameChanged();
    void Delete();
    void Close();
    void ClearData();

    std::string nameInput;
    int32_t GetData() const { return data; }
    int32_t GetDataIndex() const { return dataIndex; }

private:
    ComposePanel& composePanel;
    int32_t data = -1;  // the run's place in the level's list
    int32_t dataIndex = 0;
};

}  // namespace LevelEditor
