#pragma once
#include <cstdint>
#include <string>

namespace LevelEditor {

// A run of Count consecutive road pieces of the segment template Name.
class LevelEditorSegmentData {
public:
    std::string Name;
    int32_t Count = 0;

    // Appends "name,count" and a line feed.
    void Serialize(std::string& builder) const;
};

}  // namespace LevelEditor
