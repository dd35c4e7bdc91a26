#pragma once
// The bytes of the progress file "game.bin", all numbers little-endian:
//   version 4 (written): u16 version, u16 count, count records of (u64 low, u64 high)
//                        in ascending LevelHash order, 16 bytes a record;
//   version 3 (read):    as version 4, then an i32 (ignored), a u16 item count and that
//                        many records of owned-item hashes;
//   versions 1, 2, 5 and above (read): as version 4;
//   version 0:           the version alone.
// Reading is bounded by the bytes there are: a count larger than what follows reads the
// records that are complete and reports the rest as an error, keeping what was read.
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "flow/LevelHash.h"

class ProgressFile {
public:
    static constexpr uint16_t DATA_VERSION = 4;
    static constexpr uint16_t ITEMS_VERSION = 3;  // the last layout that holds owned items
    static constexpr size_t MAX_RECORDS = 65535;  // the count is 16 bits wide
    // The largest file any version can have: header, two full record lists, the i32.
    static constexpr size_t MAX_BYTES = 4 + MAX_RECORDS * 16 + 4 + 2 + MAX_RECORDS * 16;

    struct Contents {
        std::optional<uint16_t> version;  // absent when not even that could be read
        std::set<LevelHash> levels;
        std::optional<std::set<LevelHash>> items;  // version 3 only
        std::string error;                         // empty when the file was read to its end
    };

    static Contents Read(std::span<const uint8_t> bytes);
    // The version-4 layout. Beyond MAX_RECORDS, the first MAX_RECORDS are written and
    // *dropped tells how many were left out.
    static std::vector<uint8_t> Write(const std::set<LevelHash>& levels, size_t* dropped = nullptr);
    // The version-3 layout, for a file whose owned items are not yet stored anywhere else:
    // writing version 4 would lose them.
    static std::vector<uint8_t> WriteWithItems(const std::set<LevelHash>& levels, const std::set<LevelHash>& items,
                                               size_t* dropped = nullptr);
};
