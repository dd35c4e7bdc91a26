/*
 * Builds test archives in steps: BaseEntries gives a set of named texts that reads without fault,
 * With or Without alters one entry in a copy, and Zip turns the result into archive bytes by way
 * of a temporary file that it removes again. A test can so plant one fault among otherwise good
 * entries. ReadBytes and WriteBytes move whole files into and out of memory, and Zip uses the
 * first to fetch what libzip wrote.
 */
#pragma once
// Game data archives for the tests: a small well-formed catalogue as INI texts, and a zip
// writer to pack any set of entries (well formed or not).
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Utf8.h"

namespace cataloguetest {

using Entries = std::vector<std::pair<std::string, std::string>>;

inline Entries BaseEntries() {
    // The cars name their default wheel by id: Coupe 1, Buggy 2. A test that puts in another
    // readable wheel_list must keep both ids, or the car list is refused.
    return {
        {"game_params",
         "# rules\nlevelCoin=50\ncheckpointCoin=5\nlevelVideoCoinMultiplier=3\ncoinVideoReward=100\n"
         "paintPrice=coin|200\n"},
        {"song_list",
         "{Alpha}\nid=1\nsceneName=DriveLevel\nsongName=Alpha "
         "Song\nartistName=Someone\niconPath=Icons/alpha\n"
         "dataPathAndroid=local_streaming|Songs/"
         "alpha\nprice=free\ndifficulty=easy|normal|hard\nversion=1|1|2\n"
         "\n{Beta}\nid=2\ndataPathAndroid=remote|https://example.invalid/beta\ndataHashAndroid=b1\n"
         "price=coin|300\nprice2=video\ndifficulty=hard\nversion=3\n"},
        {"wheel_list", "{Classic}\nid=1\ndisplayName=Classic\nprice=free\n{Offroad}\nid=2\nprice=coin|400\n"},
        {"hat_list", "{Cap}\nid=1\nprice=video\n{Crown}\nid=2\nprice=vip\n"},
        {"car_list",
         "{Coupe}\nid=1\ndisplayName=The "
         "Coupe\nisDefault=0\nprice=free\ndefaultColor=FF8000\ndefaultFinish=1\n"
         "defaultWheel=1\n{Buggy}\nid=2\nisDefault=1\nprice=cash|1.99\ndefaultFinish=2\ndefaultWheel=2\n"},
        {"coin_pack_list",
         "{small}\nid=1\nlocalizedText=PACK_SMALL\nspriteName=coins\ncoinGain=100\nprice=video\ntype="
         "video\n"},
    };
}

// The entries with one of them replaced (or added).
inline Entries With(Entries e, const std::string& name, const std::string& text) {
    // Names are compared exactly, case included: "HAT_LIST" would be added beside hat_list, not
    // put in its place.
    for (auto& [n, t] : e)
        if (n == name) {
            t = text;
            return e;
        }
    e.emplace_back(name, text);
    return e;
}

inline Entries Without(Entries e, const std::string& name) {
    std::erase_if(e, [&](const auto& p) { return p.first == name; });
    return e;
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> Zip(const Entries& entries) {
    std::string path = (std::filesystem::temp_directory_path() / "catalogue-XXXXXX").string();
    // mkstemp writes the unique name over the X's in path itself. libzip opens the file again by
    // that name, so the descriptor can be closed at once.
    int fd = mkstemp(path.data());
    EXPECT_GE(fd, 0);
    close(fd);
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    for (const auto& [name, text] : entries) {
        // The source only points at the text (the last 0 tells libzip not to free it), and the
        // data is read in zip_close, so entries must outlive that call.
        zip_source_t* src = zip_source_buffer(z, text.data(), text.size(), 0);
        // A name that is not UTF-8 goes in as its bytes, as an old archiver would write it.
        const zip_flags_t enc = engine::Utf8::IsValid(name) ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_RAW;
        EXPECT_GE(zip_file_add(z, name.c_str(), src, enc), 0) << zip_strerror(z);
    }
    EXPECT_EQ(zip_close(z), 0);
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    std::filesystem::remove(path);
    return bytes;
}

}  // namespace cataloguetest
