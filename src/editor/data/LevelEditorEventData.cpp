/*
 * Turns an event into one comma-separated line of beatmap text, gives the order by which events
 * sort, and tells listeners when a record was edited.
 */
#include "editor/data/LevelEditorEventData.h"

#include "editor/data/LevelEditorText.h"

namespace LevelEditor {

void LevelEditorEventData::Serialize(std::string& builder) const {
    LevelEditorText::AppendInt(builder, Time);
    builder += ',';
    LevelEditorText::AppendField(builder, Name);
    if (!Parameters.empty()) {
        builder += ',';
        LevelEditorText::AppendField(builder, Parameters);
    }
    builder += '\n';
}

void LevelEditorEventData::MarkChanged() { OnChanged.Invoke(); }

// Events that share Time and Name are equivalent even when their Parameters differ.
std::weak_ordering LevelEditorEventData::Compare(const LevelEditorEventData& a,
                                                 const LevelEditorEventData& b) {
    if (auto c = a.Time <=> b.Time; c != 0) return c;
    return a.Name <=> b.Name;
}

}  // namespace LevelEditor
