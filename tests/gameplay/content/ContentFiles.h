#pragma once
// Reading the content sources and the shipped bundles in the content tests.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ContentTest {

inline std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The songs that ship, by the name of their folder under tools/songs and of their bundle.
inline const std::vector<std::string>& ShippedSongs() {
    static const std::vector<std::string> kSongs = {"demo_song_1", "demo_song_2"};
    return kSongs;
}

}  // namespace ContentTest
