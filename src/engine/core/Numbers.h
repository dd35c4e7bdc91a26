#pragma once
// Locale-free number parsing and formatting (std::from_chars / std::to_chars).
// Never the C locale functions: a player's locale must not change what a file says.
#include <optional>
#include <string>
#include <string_view>

namespace engine::Numbers {

// The whole text (surrounding blanks allowed) must be the number.
std::optional<int> ParseInt(std::string_view s);
std::optional<long long> ParseInt64(std::string_view s);
std::optional<float> ParseFloat(std::string_view s);
std::optional<double> ParseDouble(std::string_view s);

// Shortest text that reads back to the same value.
std::string Format(double v);
std::string Format(float v);
// Fixed number of decimals, rounded half away from zero ("F2").
std::string FormatFixed(double v, int decimals);
// Zero-padded whole number ("{0:00}").
std::string FormatPadded(long long v, int width);

}  // namespace engine::Numbers
