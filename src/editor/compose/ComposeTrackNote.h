#pragma once
// A note drawn on the note track; a tap selects its note.
#include <memory>

#include "editor/compose/ComposeTrackObject.h"
#include "editor/data/LevelEditorNoteData.h"

namespace LevelEditor {

class ComposeNoteTrack;

class ComposeTrackNote : public ComposeTrackObject {
public:
    void Init(ComposeNoteTrack* track, std::shared_ptr<LevelEditorNoteData> note);
    void UpdateTransform();
    void Select(bool value) { selected = value; }
    bool IsSelected() const { return selected; }
    const std::shared_ptr<LevelEditorNoteData>& GetData() const { return data; }
    void OnClick();

private:
    std::shared_ptr<LevelEditorNoteData> data;
    ComposeNoteTrack* track = nullptr;
    bool selected = false;
};

}  // namespace LevelEditor
