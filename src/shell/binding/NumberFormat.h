#pragma once
// The game's number format for interface texts: "." before the decimals and ","
// between groups of three digits, whatever the player's locale says. Built on
// std::to_chars so no C locale function can change a printed number.
#include <optional>
#include <string>
#include <string_view>

class NumberFormat {
public:
    // General form with up to 7 significant digits, no trailing zeros; scientific
    // ("1.5E+07", "1E-05") when the exponent is below -4 or at least 7.
    static std::string General(float v);
    // The shortest text that reads back to the same double, laid out as General
    // (scientific from an exponent of 15 on).
    static std::string General(double v);
    // Group separators and exactly `places` decimals, rounded half away from zero
    // ("N0", "N2"). A value that rounds to zero prints without a sign.
    static std::string Number(double v, int places);

    // Number reads of interface texts: surrounding blanks and a leading sign are
    // allowed; infinities and NaN are not numbers.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<int> ParseInt(std::string_view text);
    // Truncation toward zero, saturated to the int range (NaN gives 0).
    static int TruncateToInt(double v);
};
