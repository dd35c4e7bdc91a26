/*
 * Writes a timing point in the field order that the level reader expects: time first, then tempo.
 */
#include "editor/data/LevelEditorBeatData.h"

#include "editor/data/LevelEditorText.h"

namespace LevelEditor {

void LevelEditorBeatData::Serialize(std::string& builder) const {
    LevelEditorText::AppendInt(builder, Time);
    builder += ',';
    LevelEditorText::AppendFloat(builder, BeatPerMinute);
    builder += '\n';
}

}  // namespace LevelEditor
