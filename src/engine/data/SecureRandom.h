#pragma once
// Cryptographically secure random bytes from OpenSSL's generator (seeded by the
// system), for session and device ids. A failure is reported, never papered over with
// a weaker source.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class SecureRandom {
public:
    // Fills all of out, or returns false when the generator fails.
    static bool Fill(std::span<std::uint8_t> out);
    static std::optional<std::vector<std::uint8_t>> Bytes(size_t count);
};

}  // namespace engine
