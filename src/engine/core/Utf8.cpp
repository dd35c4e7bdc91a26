/*
 * Converts between UTF-8 bytes and code points. Next does the decoding, and Decode, Length and
 * IsValid loop over it, so they agree on where each character starts and on what counts as
 * malformed. Append is the encoder, and Encode calls it for each code point.
 */
#include "engine/core/Utf8.h"

namespace engine {

// Needs pos < s.size(). The lead byte gives the length and the top bits, and each further byte
// adds six: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
uint32_t Utf8::Next(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    uint8_t b0 = byte(pos);
    if (b0 < 0x80) {
        pos++;
        return b0;
    }
    int extra = 0;
    uint32_t cp = 0;
    // The smallest value that needs this length; C0 80 decodes to 0, below 0x80, and is refused.
    uint32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        pos++;
        return kReplacement;
    }
    // pos + extra is the index of the last byte needed, so a sequence cut off by the end is caught
    // before it is read.
    if (pos + static_cast<size_t>(extra) >= s.size()) {
        pos++;
        return kReplacement;
    }
    for (int i = 1; i <= extra; i++) {
        uint8_t b = byte(pos + static_cast<size_t>(i));
        if ((b & 0xC0) != 0x80) {
            pos++;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are not text.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        pos++;
        return kReplacement;
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

std::vector<uint32_t> Utf8::Decode(std::string_view text) {
    std::vector<uint32_t> out;
    // A code point takes at least one byte, so this is enough room.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) out.push_back(Next(text, pos));
    return out;
}

// Picks the shortest form: 0xE9 becomes C3 A9. Values that UTF-8 cannot carry are written as
// U+FFFD, so the output stays well formed.
void Utf8::Append(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf8::Encode(const std::vector<uint32_t>& cps) {
    std::string out;
    out.reserve(cps.size());
    for (uint32_t c : cps) Append(out, c);
    return out;
}

// Each malformed byte counts as one, which matches the size of Decode's result.
size_t Utf8::Length(std::string_view text) {
    size_t n = 0, pos = 0;
    while (pos < text.size()) {
        Next(text, pos);
        n++;
    }
    return n;
}

bool Utf8::IsValid(std::string_view text) {
    static constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD";
    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        // Next reads a malformed byte as the replacement character: only the character's
        // own three bytes may give it.
        if (Next(text, pos) == kReplacement && text.substr(at, 3) != kReplacementBytes) return false;
    }
    return true;
}

}  // namespace engine
