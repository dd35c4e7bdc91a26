/*
 * Turns a timing point into the row's two texts, swaps the background with the selection, and
 * passes a click on to the panel if one was set.
 */
#include "editor/root/TimingEntry.h"

#include "editor/data/LevelEditorText.h"
#include "editor/data/Utils.h"
#include "editor/root/SetupPanel.h"

namespace LevelEditor {

void TimingEntry::Init(SetupPanel* panel_, const LevelEditorBeatData& beatData) {
    panel = panel_;
    Populate(beatData);
}

void TimingEntry::Populate(const LevelEditorBeatData& beatData) {
    offsetText = Utils::FormatTime(beatData.Time / 1000.0);
    // AppendFloat adds to the text, so the old tempo must go first.
    bpmText.clear();
    LevelEditorText::AppendFloat(bpmText, beatData.BeatPerMinute);
}

void TimingEntry::SetActive(bool value) {
    active = value;
    background = value ? activeColor : inactiveColor;
}

void TimingEntry::OnClick() {
    if (panel) panel->OnTimingEntrySelected(this);
}

}  // namespace LevelEditor
