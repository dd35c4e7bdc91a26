/*
 * Hashes bytes with OpenSSL's one-shot EVP_Digest and prints hashes as hexadecimal text. The
 * string overloads view their text as bytes through Bytes and call the span overloads, which hand
 * the algorithm and its length to Run.
 */
#include "engine/data/Digest.h"

#include <openssl/evp.h>

namespace engine {

namespace {

template <size_t N>
std::optional<std::array<std::uint8_t, N>> Run(const EVP_MD* md, const void* data, size_t size) {
    std::array<std::uint8_t, N> out{};
    unsigned int len = 0;
    // The size must match before hashing, because EVP_Digest writes the digest's full length into
    // out and is not told how much room there is.
    if (md == nullptr || EVP_MD_get_size(md) != int(N)) return std::nullopt;
    if (EVP_Digest(data, size, out.data(), &len, md, nullptr) != 1 || len != N) return std::nullopt;
    return out;
}

std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

std::optional<Digest::Md5Hash> Digest::Md5(std::span<const std::uint8_t> bytes) {
    return Run<16>(EVP_md5(), bytes.data(), bytes.size());
}

std::optional<Digest::Md5Hash> Digest::Md5(std::string_view bytes) { return Md5(Bytes(bytes)); }

std::optional<Digest::Sha256Hash> Digest::Sha256(std::span<const std::uint8_t> bytes) {
    return Run<32>(EVP_sha256(), bytes.data(), bytes.size());
}

std::optional<Digest::Sha256Hash> Digest::Sha256(std::string_view bytes) { return Sha256(Bytes(bytes)); }

std::string Digest::Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first: 0x4F gives "4f".
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

}  // namespace engine
