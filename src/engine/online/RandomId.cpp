#include "engine/online/RandomId.h"

#include <array>

#include "engine/data/SecureRandom.h"

namespace engine::online {
namespace {

// Draws `length` symbols of `alphabet` without bias: bytes past the last whole multiple of
// the alphabet's size are dropped.
std::string Draw(std::string_view alphabet, size_t length, bool nonZeroFirst) {
    const unsigned limit = 256 - 256 % alphabet.size();
    std::string out;
    std::array<std::uint8_t, 64> bytes{};
    while (out.size() < length) {
        if (!SecureRandom::Fill(bytes)) return {};
        for (std::uint8_t b : bytes) {
            if (b >= limit) continue;
            char c = alphabet[b % alphabet.size()];
            if (nonZeroFirst && out.empty() && c == '0') continue;
            out += c;
            if (out.size() == length) break;
        }
    }
    return out;
}

}  // namespace

std::string RandomId::Alphanumeric(size_t length) {
    return Draw("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", length, false);
}

std::string RandomId::Token() { return Draw("0123456789abcdef", 64, false); }

std::string RandomId::Digits(size_t length) { return Draw("0123456789", length, true); }

}  // namespace engine::online
