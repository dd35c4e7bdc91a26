/*
 * Turns bytes into base64 text and back. Both directions work on groups of 24 bits: Encode cuts
 * three bytes into four 6-bit indexes into kAlphabet, and Decode gathers four characters through
 * Sextet and cuts them back into three bytes. No state is kept between calls, and Decode stops at
 * the first problem it meets.
 */
#include "engine/data/Base64.h"

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet, so both must change together: 'a' gives 26 and kAlphabet[26] is 'a'.
// '=' also gives -1, which is why Decode handles padding before calling this.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        // v holds 24 bits, so the top index needs no mask. "Man" gives 19, 22, 5 and 46, which is
        // "TWFu".
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, and the missing ones count as zero bits: "M" gives "TQ==" and
        // "Ma" gives "TWE=".
        uint32_t v = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text, std::string* error) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int inGroup = 0;  // characters in the current group of four
    int padding = 0;
    size_t count = 0;  // characters that are not white space
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (IsSpace(c)) continue;
        ++count;
        if (c == '=') {
            // Padding may only fill the last one or two places of the last group.
            if (inGroup < 2 || padding == 2) {
                Fail(error, "base64: misplaced '=' at offset " + std::to_string(i));
                return std::nullopt;
            }
            ++padding;
            // The empty place is still shifted in, so that the real bits land where a full group
            // has them: "TQ==" ends as 77 << 16.
            group <<= 6;
        } else {
            int v = Sextet(c);
            if (v < 0) {
                Fail(error, "base64: invalid character at offset " + std::to_string(i));
                return std::nullopt;
            }
            if (padding > 0) {
                Fail(error, "base64: data after '=' at offset " + std::to_string(i));
                return std::nullopt;
            }
            group = group << 6 | uint32_t(v);
        }
        if (++inGroup == 4) {
            out.push_back(uint8_t(group >> 16));
            // Each '=' takes one byte off the group, so "TWE=" yields two bytes and "TQ==" one.
            if (padding < 2) out.push_back(uint8_t(group >> 8));
            if (padding < 1) out.push_back(uint8_t(group));
            group = 0;
            inGroup = 0;
            if (padding > 0) {
                // Only white space may follow the padded group.
                for (size_t j = i + 1; j < text.size(); ++j) {
                    if (!IsSpace(text[j])) {
                        Fail(error, "base64: data after '=' at offset " + std::to_string(j));
                        return std::nullopt;
                    }
                }
                break;
            }
        }
    }
    // Also catches padding cut short: "TQ=" leaves three characters in the group. Empty or
    // all-blank text passes and gives an empty vector.
    if (inGroup != 0) {
        Fail(error, "base64: length " + std::to_string(count) + " is not a multiple of 4");
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
