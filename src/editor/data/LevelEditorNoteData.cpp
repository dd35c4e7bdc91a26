/*
 * Writes a note as one comma-separated line, orders notes for sorting, searches their parameters
 * and notifies listeners of edits.
 */
#include "editor/data/LevelEditorNoteData.h"

#include "editor/data/LevelEditorText.h"

namespace LevelEditor {

void LevelEditorNoteData::Serialize(std::string& builder) const {
    LevelEditorText::AppendInt(builder, Time);
    builder += ',';
    LevelEditorText::AppendField(builder, Name);
    builder += ',';
    LevelEditorText::AppendFloat(builder, Lane);
    builder += ',';
    // Written even when zero, so parameters, if present, are always the fifth field.
    LevelEditorText::AppendInt(builder, Index);
    if (!Parameters.empty()) {
        builder += ',';
        LevelEditorText::AppendField(builder, Parameters);
    }
    builder += '\n';
}

// Matches value anywhere in the text, case included. Without parameters the answer is false even
// for an empty value, which find alone would report as found.
bool LevelEditorNoteData::HasParameter(std::string_view value) const {
    return !Parameters.empty() && Parameters.find(value) != std::string::npos;
}

void LevelEditorNoteData::MarkChanged() { OnChanged.Invoke(); }

std::weak_ordering LevelEditorNoteData::Compare(const LevelEditorNoteData& a, const LevelEditorNoteData& b) {
    if (auto c = a.Time <=> b.Time; c != 0) return c;
    // A total order even for a NaN lane typed into the inspector, which would break the sort.
    if (auto c = std::weak_order(a.Lane, b.Lane); c != 0) return c;
    return a.Name <=> b.Name;
}

}  // namespace LevelEditor
