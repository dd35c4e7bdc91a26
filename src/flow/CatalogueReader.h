#pragma once
// Reads the game data archive "data.db": a zip archive whose entries "game_params",
// "song_list", "wheel_list", "hat_list", "car_list" and "coin_pack_list" (names found
// without regard to case) are INI texts with "#" comments and one "{" name "}" section
// per item.
//
// The archive may come from a download, so it is read whole or not at all: any fault
// (a missing entry or required key, a bad number, a repeated name or id, a line that is
// not key=value, a name that is not a safe file name, a negative price, a song without a
// playable difficulty, a car whose default wheel is not in the catalogue, no car at
// all) refuses the whole archive with a message that names the entry, the item and the
// line. Nothing of a refused archive reaches the game.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/IniParser.h"
#include "engine/data/ZipArchive.h"
#include "flow/Catalogue.h"
#include "shell/catalogue/DataPath.h"
#include "shell/catalogue/Price.h"

class CatalogueReader {
public:
    // Bounds for what may arrive from a download.
    static constexpr size_t MAX_ARCHIVE_BYTES = size_t(16) << 20;
    static constexpr std::uint64_t MAX_ENTRIES = 64;
    static constexpr std::uint64_t MAX_ENTRY_BYTES = std::uint64_t(4) << 20;

    static std::optional<Catalogue> ReadFile(const std::string& path, std::string* error = nullptr);
    static std::optional<Catalogue> ReadBytes(std::vector<std::uint8_t> bytes, std::string* error = nullptr);
    static std::optional<Catalogue> Read(const engine::ZipArchive& archive, std::string* error = nullptr);

    // The archive's dialect: comment "#", sections "{" and "}".
    static engine::IniParser MakeParser();

    // Absent or empty: EMPTY. "coin|N" (N a whole number, not negative): COIN with N;
    // "cash" or "cash|text": CASH with the text when given; "video": VIDEO; "vip": VIP;
    // any other kind: FREE. Nothing, with the reason, for a coin price without a valid
    // amount.
    static std::optional<Price> ParsePrice(const std::string* text, std::string* error = nullptr);
    // "kind|path" with kind "local_resource", "local_streaming" or "remote" (anything else
    // is UNKNOWN); without "|": UNKNOWN with an empty path.
    static DataPath ParseDataPath(const std::string* text);

    // Whether a name may become a file name or a path part: not empty, not ".", no "/",
    // "\", "..", and no control character.
    static bool IsSafeName(std::string_view name);
};
