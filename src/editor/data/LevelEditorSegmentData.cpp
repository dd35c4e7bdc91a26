/*
 * Writes a run of road pieces as one line, blanking separators in the name before the count.
 */
#include "editor/data/LevelEditorSegmentData.h"

#include "editor/data/LevelEditorText.h"

namespace LevelEditor {

void LevelEditorSegmentData::Serialize(std::string& builder) const {
    LevelEditorText::AppendField(builder, Name);
    builder += ',';
    LevelEditorText::AppendInt(builder, Count);
    builder += '\n';
}

}  // namespace LevelEditor
