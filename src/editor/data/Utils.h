#pragma once
#include <string>

namespace LevelEditor {

class Utils {
public:
    // "mm:ss.mmm" of a time in seconds, rounded to whole milliseconds (83.2506 gives 01:23.251).
    // A negative time is the same with a leading "-".
    static std::string FormatTime(double seconds);
};

}  // namespace LevelEditor
