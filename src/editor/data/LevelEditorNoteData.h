#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Multicast.h"

namespace LevelEditor {

// A note of the level. The editor makes "point", "line" and "obstacle" notes; the inspector
// accepts any kind name. Line notes of equal Index form one hold line, which a line note with
// "end" in its parameters closes.
class LevelEditorNoteData {
public:
    std::string Name;
    int32_t Time = 0;  // ms
    float Lane = 0;    // 0 is the leftmost lane
    int32_t Index = 0;
    std::string Parameters;
    // Raised by MarkChanged and by the inspector after each edit.
    engine::Multicast<> OnChanged;

    // Appends "time,name,lane,index[,parameters]" and a line feed.
    void Serialize(std::string& builder) const;
    bool HasParameter(std::string_view value) const;
    void MarkChanged();

    // By Time, then Lane, then Name.
    static std::weak_ordering Compare(const LevelEditorNoteData& a, const LevelEditorNoteData& b);
};

}  // namespace LevelEditor
