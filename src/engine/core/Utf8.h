#pragma once
// UTF-8 to code points and back. Malformed bytes decode to U+FFFD one byte at a
// time, so hostile text can never make a reader skip past the end.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Utf8 {
public:
    static constexpr uint32_t kReplacement = 0xFFFD;
    // Decodes the code point at text[pos] and moves pos past it.
    static uint32_t Next(std::string_view text, size_t& pos);
    static std::vector<uint32_t> Decode(std::string_view text);
    static void Append(std::string& out, uint32_t codepoint);
    static std::string Encode(const std::vector<uint32_t>& codepoints);
    // Number of code points.
    static size_t Length(std::string_view text);
    // Well-formed UTF-8 throughout: no stray or missing continuation bytes, overlong
    // forms, surrogates or values past U+10FFFF.
    static bool IsValid(std::string_view text);
};

}  // namespace engine
