#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace Music {

// Number fields of the beatmap text: decimal with "." as the point whatever the locale, blanks
// allowed around the number and a leading "+" or "-". Only finite values count as numbers, so
// "nan", "inf" and anything beyond the type's range are refused.
class BeatmapNumber {
public:
    static std::optional<int32_t> ParseInt(std::string_view field);
    static std::optional<float> ParseFloat(std::string_view field);
    static std::optional<double> ParseDouble(std::string_view field);

    static bool IsBlank(char c);
    static std::string_view TrimStart(std::string_view text);
    static std::string_view TrimEnd(std::string_view text);
    static std::string_view Trim(std::string_view text);
};

}  // namespace Music
