/*
 * Ties a note to its track, which works out the note's rectangle and receives its taps.
 * UpdateTransform needs both stored first and otherwise leaves the rectangle unchanged.
 */
#include "editor/compose/ComposeTrackNote.h"

#include "editor/compose/ComposeNoteTrack.h"

namespace LevelEditor {

void ComposeTrackNote::Init(ComposeNoteTrack* track_, std::shared_ptr<LevelEditorNoteData> note) {
    track = track_;
    data = std::move(note);
    UpdateTransform();
}

void ComposeTrackNote::UpdateTransform() {
    if (!track || !data) return;
    engine::Vec2 pos, size_;
    track->GetPointNoteTransform(*data, pos, size_);
    SetTransform(pos, size_);
}

void ComposeTrackNote::OnClick() {
    if (track) track->SelectNote(data);
}

}  // namespace LevelEditor
