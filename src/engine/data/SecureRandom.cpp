/*
 * Fills buffers from RAND_bytes piece by piece, stopping at the first failure; Bytes discards a
 * partly filled buffer.
 */
#include "engine/data/SecureRandom.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

namespace engine {

bool SecureRandom::Fill(std::span<std::uint8_t> out) {
    // RAND_bytes takes an int length.
    while (!out.empty()) {
        // The cap keeps the cast to int below from overflowing for buffers larger than INT_MAX.
        size_t n = std::min<size_t>(out.size(), INT_MAX);
        if (RAND_bytes(out.data(), int(n)) != 1) return false;
        out = out.subspan(n);
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> SecureRandom::Bytes(size_t count) {
    std::vector<std::uint8_t> out(count);
    if (!Fill(out)) return std::nullopt;
    return out;
}

}  // namespace engine
