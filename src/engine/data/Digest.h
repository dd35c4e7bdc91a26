#pragma once
// MD5 and SHA-256 through OpenSSL's EVP interface. MD5 names completed levels in the
// progress file and checks downloads; it is not used for anything secret.
// Nothing comes back only when OpenSSL refuses the digest (a library built or
// configured without it); callers must not carry on with a made-up hash.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Digest {
public:
    using Md5Hash = std::array<std::uint8_t, 16>;
    using Sha256Hash = std::array<std::uint8_t, 32>;

    static std::optional<Md5Hash> Md5(std::span<const std::uint8_t> bytes);
    static std::optional<Md5Hash> Md5(std::string_view bytes);
    static std::optional<Sha256Hash> Sha256(std::span<const std::uint8_t> bytes);
    static std::optional<Sha256Hash> Sha256(std::string_view bytes);

    // Lower-case hexadecimal, two digits a byte.
    static std::string Hex(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
