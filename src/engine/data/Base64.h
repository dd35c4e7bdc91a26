#pragma once
// Standard base64 (RFC 4648 alphabet, "=" padding), as the service base address is
// stored. Decoding skips ASCII white space and otherwise refuses anything that is not
// well-formed: a character outside the alphabet, a length that is not a multiple of 4,
// or padding anywhere but at the end. Unused low bits of the last character are not
// checked, as the usual decoders do not either.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    static std::string Encode(std::string_view bytes);

    // Nothing on bad input; the error says what and where.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text,
                                                           std::string* error = nullptr);
};

}  // namespace engine
