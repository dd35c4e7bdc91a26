#pragma once
#include <cstdint>
#include <string>

namespace LevelEditor {

// A timing point: from Time (ms) on the song runs at BeatPerMinute; one beat lasts
// 60000 / BeatPerMinute ms.
class LevelEditorBeatData {
public:
    int32_t Time = 0;
    float BeatPerMinute = 0;

    // Appends "time,bpm" and a line feed.
    void Serialize(std::string& builder) const;
};

}  // namespace LevelEditor
