#pragma once
// Random ids and tokens from the secure random source (SecureRandom). Each answers empty
// when the source fails: callers fault rather than fall back to a weaker one.
#include <string>

namespace engine::online {

class RandomId {
public:
    static constexpr size_t kUserIdLength = 28;
    // Letters and digits, each of the 62 equally likely.
    static std::string Alphanumeric(size_t length);
    static std::string UserId() { return Alphanumeric(kUserIdLength); }
    // 32 random bytes as lower-case hexadecimal.
    static std::string Token();
    // Decimal digits, the first not 0 (the shape of a provider's numeric ids).
    static std::string Digits(size_t length);
};

}  // namespace engine::online
