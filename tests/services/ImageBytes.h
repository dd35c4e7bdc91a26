#pragma once
// Object-image bytes put together by hand, record by record, as the binary format lays
// them out: little-endian integers, strings with a 7-bit length prefix.
#include <cstdint>
#include <string>
#include <vector>

namespace servicestest {

struct ImageBytes {
    std::vector<std::uint8_t> b;
    ImageBytes& U8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    ImageBytes& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
        return *this;
    }
    ImageBytes& I64(std::int64_t v) {
        for (int i = 0; i < 8; ++i) b.push_back(std::uint8_t(std::uint64_t(v) >> (8 * i)));
        return *this;
    }
    ImageBytes& Str(const std::string& s) {  // lengths below 128 only: one prefix byte
        b.push_back(std::uint8_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // SerializedStreamHeader: root id 1, header id -1, version 1.0.
    ImageBytes& Header() { return U8(0).I32(1).I32(-1).I32(1).I32(0); }
    ImageBytes& Library(std::int32_t id, const std::string& name) { return U8(12).I32(id).Str(name); }
    ImageBytes& String(std::int32_t id, const std::string& s) { return U8(6).I32(id).Str(s); }
    ImageBytes& Ref(std::int32_t id) { return U8(9).I32(id); }
    ImageBytes& Null() { return U8(10); }
    ImageBytes& End() { return U8(11); }
};

inline const std::string kLib = "DriveGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline const std::string kCore =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

}  // namespace servicestest
